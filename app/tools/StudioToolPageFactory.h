#pragma once

#include "studio/ToolCatalog.h"

#include <functional>

class QWidget;
class ToolsStudioViewModel;

// Builds a tool's page for the studio workspace; the caller takes ownership.
using StudioToolPageFactory = std::function<QWidget*(VedeRirurCore::ToolIdentifier, ToolsStudioViewModel&)>;

// The studio's pages: one entry per tool. A tool's own view replaces its placeholder entry here.
QWidget* makeStudioToolPage(VedeRirurCore::ToolIdentifier tool, ToolsStudioViewModel& viewModel);
