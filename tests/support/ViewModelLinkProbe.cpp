// Built, never run: links the view model's archive with what it may use (the engines, the kit, Qt) and no
// application library, so a view-model symbol that needs the application fails the build.

#include "viewmodel/StudioServices.h"
#include "viewmodel/ToolsStudioViewModel.h"

int main(int argc, char**) {
    // Constructed only behind a condition the build cannot see through, so every symbol is linked.
    if (argc > 1000) {
        delete new ToolsStudioViewModel(StudioServices{});
    }
    return 0;
}
