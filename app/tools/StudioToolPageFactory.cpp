/*
 * Maps each tool identifier to a newly built page for that tool, every page made on the shared
 * view model; the cron page alone also gets the preset list.
 */
#include "tools/StudioToolPageFactory.h"

#include "tools/ColorAndWCAGView.h"
#include "tools/CronParserView.h"
#include "tools/EncodersView.h"
#include "tools/GeneratorsView.h"
#include "tools/HashAndHMACView.h"
#include "tools/JSONStudioView.h"
#include "tools/JWTInspectorView.h"
#include "tools/NumberBaseView.h"
#include "tools/RegexTesterView.h"
#include "tools/SQLFormatterView.h"
#include "tools/SVGOptimizerView.h"
#include "tools/StudioCronPresets.h"
#include "tools/TextAndCaseView.h"
#include "tools/TextDiffView.h"
#include "tools/TimestampConverterView.h"
#include "tools/YAMLJSONConverterView.h"

#include <QtGlobal>

using VedeRirurCore::ToolIdentifier;

// No default branch: a tool added to the catalogue without a page fails the build.
QWidget* makeStudioToolPage(ToolIdentifier tool, ToolsStudioViewModel& viewModel) {
    // Each page is created without a parent, so the caller owns it and must parent or delete it.
    switch (tool) {
    case ToolIdentifier::jsonStudio:
        return new JSONStudioView(viewModel);
    case ToolIdentifier::yamlJsonConverter:
        return new YAMLJSONConverterView(viewModel);
    case ToolIdentifier::sqlFormatter:
        return new SQLFormatterView(viewModel);
    case ToolIdentifier::textAndCase:
        return new TextAndCaseView(viewModel);
    case ToolIdentifier::numberBase:
        return new NumberBaseView(viewModel);
    case ToolIdentifier::jwtInspector:
        return new JWTInspectorView(viewModel);
    case ToolIdentifier::encoders:
        return new EncodersView(viewModel);
    case ToolIdentifier::hashAndHMAC:
        return new HashAndHMACView(viewModel);
    case ToolIdentifier::regexTester:
        return new RegexTesterView(viewModel);
    case ToolIdentifier::cronParser:
        // Every cron page is handed the same static preset list, built on the first call.
        return new CronParserView(viewModel, studioCronPresets());
    case ToolIdentifier::timestampConverter:
        return new TimestampConverterView(viewModel);
    case ToolIdentifier::textDiff:
        return new TextDiffView(viewModel);
    case ToolIdentifier::colorAndWCAG:
        return new ColorAndWCAGView(viewModel);
    case ToolIdentifier::svgOptimizer:
        return new SVGOptimizerView(viewModel);
    case ToolIdentifier::generators:
        return new GeneratorsView(viewModel);
    }
    // Reached only by a value outside the enumerators, such as one cast from a stored integer; the
    // return after it satisfies compilers that do not treat Q_UNREACHABLE as ending the function.
    Q_UNREACHABLE();
    return nullptr;
}
