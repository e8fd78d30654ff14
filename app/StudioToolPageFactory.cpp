/*
 * Maps each tool identifier to a newly allocated page widget. The JSON studio, JWT inspector and
 * hash/HMAC tools get their own views over the shared view model. Every other tool gets a
 * StudioPlaceholderPage, and the cron parser's placeholder also receives studioCronPresets(). Each
 * call builds a fresh widget, so a caller that wants one page per tool has to keep the result
 * itself.
 */
#include "StudioToolPageFactory.h"

#include "StudioCronPresets.h"
#include "StudioPlaceholderPage.h"
#include "tools/HashAndHMACView.h"
#include "tools/JSONStudioView.h"
#include "tools/JWTInspectorView.h"

#include <QtGlobal>

using VedeRirurCore::ToolIdentifier;

// No default branch: a tool added to the catalogue without a page fails the build.
QWidget* makeStudioToolPage(ToolIdentifier tool, ToolsStudioViewModel& viewModel) {
    switch (tool) {
    case ToolIdentifier::jsonStudio:
        return new JSONStudioView(viewModel);
    case ToolIdentifier::yamlJsonConverter:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::sqlFormatter:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::textAndCase:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::numberBase:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::jwtInspector:
        return new JWTInspectorView(viewModel);
    case ToolIdentifier::encoders:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::hashAndHMAC:
        return new HashAndHMACView(viewModel);
    case ToolIdentifier::regexTester:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::cronParser:
        // Only the cron placeholder is built with presets; the other placeholders get just the
        // tool and the view model.
        return new StudioPlaceholderPage(tool, viewModel, studioCronPresets());
    case ToolIdentifier::timestampConverter:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::textDiff:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::colorAndWCAG:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::svgOptimizer:
        return new StudioPlaceholderPage(tool, viewModel);
    case ToolIdentifier::generators:
        return new StudioPlaceholderPage(tool, viewModel);
    }
    // Reached only when `tool` holds none of the listed enumerators, such as an integer cast to
    // ToolIdentifier; the null return only completes the function's return path.
    Q_UNREACHABLE();
    return nullptr;
}
