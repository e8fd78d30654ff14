#pragma once

#include "studio/ToolCatalog.h"

#include <functional>

class QWidget;
class ToolsStudioViewModel;

// Builds a tool's page for the studio workspace; the caller takes ownership.
using StudioToolPageFactory = std::function<QWidget*(VedeRirurCore::ToolIdentifier, ToolsStudioViewModel&)>;

// The studio's pages: each tool's own view.
QWidget* makeStudioToolPage(VedeRirurCore::ToolIdentifier tool, ToolsStudioViewModel& viewModel);
