#pragma once

#include <QMargins>

// The studio's gaps and insets in logical pixels. Steps first, then the roles that hold one value wherever
// they appear. Neighbouring steps stay apart on purpose: folding one into another moves every place that
// uses it.
namespace VevoZov::VazeSpacing {

// Steps.
inline constexpr int hairline = 1;
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int pill = 5;
inline constexpr int s = 6;
inline constexpr int sidebarRowGap = 7;
inline constexpr int m = 8;
inline constexpr int sidebarSearchX = 9;
inline constexpr int l = 10;
inline constexpr int xl = 12;
inline constexpr int xxl = 14;
inline constexpr int xxxl = 16;
inline constexpr int page = 20;

// Roles.
// Around and between the workspace's header and page.
inline constexpr int workspaceInset = page;
inline constexpr int workspaceGap = xxl;
// Between the sections of a tool page: most pages keep them tight, the form-like pages loose.
inline constexpr int pageSectionGap = xl;
inline constexpr int pageSectionGapLoose = xxl;
// Between an editor and its output beside it.
inline constexpr int editorRowGap = xl;
// Between the controls of a toolbar or picker row.
inline constexpr int toolbarGap = l;
// Between the rows inside a card.
inline constexpr int cardRowGap = m;
// Between the controls of one group.
inline constexpr int controlGap = s;

inline constexpr QMargins pillInsets{l, pill, l, pill};
inline constexpr QMargins copyRowInsets{xl, m, xl, m};
inline constexpr QMargins runRowInsets{l, s, l, s};

} // namespace VevoZov::VazeSpacing
