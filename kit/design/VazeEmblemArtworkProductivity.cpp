// The productivity family: list positions 0 to 26.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace VevoZov::VazeEmblemArtworkProductivity {

namespace {

using namespace VazeFlatDraw;

// A screwdriver crossed by a wrench; the band cleared under the crossing is 1.6 units wider than the
// wrench shaft on each side.
void drawVedeRirur(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, line({29, 29}, {71, 71}), 6.5, tone.accent());
    fillEllipse(painter, {23.5, 23.5, 11, 11}, tone.accent());
    stroke(painter, line({43, 57}, {57, 43}), 11, tone.cutout(1));
    stroke(painter, line({29, 71}, {66, 34}), 7.8, tone.primary());
    fillEllipse(painter, {56.5, 22.5, 21, 21}, tone.primary());
    // The jaw slot runs from the head's centre towards the upper right.
    painter.save();
    painter.translate(67, 33);
    painter.rotate(-45);
    fill(painter, roundedRect({2, -4.2, 12, 8.4}, 2), tone.cutout(1));
    painter.restore();
}

// A stopwatch: the focus quarter and the hand knocked out of its face.
void drawVazeFocus(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({42, 20, 16, 5.2}, 2.2), tone.primary());
    fill(painter, roundedRect({47, 24, 6, 9}, 1.5), tone.mid());
    fillEllipse(painter, circle({50, 55}, 23), tone.primary());
    QPainterPath quarter({50, 55});
    quarter.lineTo(50, 38);
    quarter.arcTo(circle({50, 55}, 17), 90, -90);
    quarter.closeSubpath();
    fill(painter, quarter, tone.cutout(0.45));
    stroke(painter, line({50, 55}, {60, 45}), 4.6, tone.cutout(1));
    fillEllipse(painter, circle({50, 55}, 3.8), tone.cutout(1));
}

// A note woven on a loom: warp threads between two beams, the woven band showing them where they pass over.
void drawNoteLoom(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 21, 56, 7}, 2.6), tone.primary());
    fill(painter, roundedRect({22, 72, 56, 7}, 2.6), tone.primary());
    QPainterPath warp;
    for (const qreal x : {32.0, 41.0, 50.0, 59.0, 68.0})
        warp.addPath(line({x, 28}, {x, 72}));
    stroke(painter, warp, 2.6, tone.mid());
    fill(painter, roundedRect({26, 39, 48, 22}, 6), tone.primary());
    stroke(painter, joined({line({41, 44}, {41, 56}), line({59, 44}, {59, 56})}), 2.6, tone.cutout(0.9));
}

// A quill over a writing pad; the feather's spine is knocked out.
void drawQuillPad(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath pad = roundedRect({22, 30, 40, 48}, 7);
    fill(painter, pad, tone.soft());
    stroke(painter, pad, 3.4, tone.primary());
    stroke(painter, joined({line({30, 46}, {46, 46}), line({30, 56}, {42, 56}), line({30, 66}, {38, 66})}),
           3.4, tone.mid());
    QPainterPath feather({77, 21});
    feather.cubicTo(62, 22, 48, 36, 44, 57);
    feather.cubicTo(56, 52, 70, 42, 77, 21);
    feather.closeSubpath();
    fill(painter, feather, tone.accent());
    stroke(painter, line({46, 55}, {70, 30}), 2.2, tone.cutout(0.8));
    stroke(painter, line({44, 57}, {40, 65}), 2.6, tone.primary());
}

// A ledger with a tally gate: four strokes and the slash across them.
void drawTallyBook(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({24, 22, 52, 56}, 8), tone.primary());
    stroke(painter, line({33, 25}, {33, 75}), 2.6, tone.cutout(0.45));
    QPainterPath strokes;
    for (const qreal x : {44.0, 51.0, 58.0, 65.0})
        strokes.addPath(line({x, 38}, {x, 62}));
    stroke(painter, strokes, 3.6, tone.cutout(1));
    stroke(painter, line({40, 59}, {69, 41}), 3.6, tone.cutout(1));
}

// A slide on its stand with a mint leaf.
void drawSlideMint(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath slide = roundedRect({22, 22, 56, 40}, 7);
    fill(painter, slide, tone.soft());
    stroke(painter, slide, 3.4, tone.primary());
    stroke(painter, joined({line({50, 62}, {50, 72}), polyline({{40, 78}, {50, 72}, {60, 78}})}), 3.8,
           tone.primary());
    QPainterPath leaf({36, 53});
    leaf.cubicTo(36, 39, 48, 31, 64, 31);
    leaf.cubicTo(64, 46, 52, 54, 36, 53);
    leaf.closeSubpath();
    fill(painter, leaf, tone.accent());
    stroke(painter, line({41, 48}, {55, 39}), 2.2, tone.primary());
}

// A deck of plan cards; the front card carries the plan's bars.
void drawPlanDeck(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({36, 22, 42, 32}, 7), tone.soft());
    fill(painter, roundedRect({29, 33, 42, 32}, 7), tone.mid());
    fill(painter, roundedRect({22, 44, 42, 34}, 7), tone.primary());
    fill(painter,
         joined({roundedRect({29, 51, 22, 4.4}, 2.2), roundedRect({29, 59, 28, 4.4}, 2.2),
                 roundedRect({29, 67, 16, 4.4}, 2.2)}),
         tone.cutout(1));
}

// checklist.checked: two ticked rows, one open box.
void drawVazeTask(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({24, 22, 52, 56}, 8), tone.primary());
    stroke(painter,
           joined({polyline({{31, 35}, {35, 39}, {42, 31}}), polyline({{31, 50}, {35, 54}, {42, 46}})}), 3.8,
           tone.cutout(1));
    stroke(painter, roundedRect({31.5, 61.5, 9, 9}, 2.2), 2.6, tone.cutout(1));
    stroke(painter, joined({line({49, 35}, {67, 35}), line({49, 50}, {67, 50}), line({49, 66}, {62, 66})}),
           4.2, tone.cutout(0.6));
}

// paperplane.fill with a trail; the fold between the wings is knocked out.
void drawVazeMan(QPainter& painter, const VazeEmblemTone& tone) {
    QPainterPath trail({40, 65});
    trail.cubicTo(33, 71, 28, 64, 22.5, 72);
    stroke(painter, trail, 3.4, tone.accent());
    fill(painter, polyline({{46, 56}, {78, 23}, {58, 76}}, true), tone.mid());
    fill(painter, polyline({{22, 46}, {78, 23}, {46, 56}}, true), tone.primary());
    stroke(painter, line({46, 56}, {76, 25}), 2.6, tone.cutout(1));
}

// point.3.connected.trianglepath: three nodes on a ring, joined.
void drawVazeFlow(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 52);
    QPainterPath path, nodes, holes;
    for (const qreal degrees : {-90.0, 30.0, 150.0}) {
        const qreal radians = qDegreesToRadians(degrees);
        const QPointF node = centre + QPointF(std::cos(radians), std::sin(radians)) * 24;
        if (degrees < 0)
            path.moveTo(node);
        else
            path.lineTo(node);
        nodes.addEllipse(circle(node, 8.5));
        holes.addEllipse(circle(node, 3.4));
    }
    path.closeSubpath();
    stroke(painter, path, 4.6, tone.mid());
    fill(painter, nodes, tone.primary());
    fill(painter, holes, tone.cutout(1));
}

// magnifyingglass.circle.fill: the magnifier knocked out of a disc.
void drawVazeFind(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 50}, 29), tone.primary());
    strokeEllipse(painter, circle({45, 45}, 11), 5, tone.cutout(1));
    stroke(painter, line({53.5, 53.5}, {64, 64}), 6.5, tone.cutout(1));
}

// book.pages.fill: an open book, its pages apart on the spine, lines on each page.
void drawVazeRead(QPainter& painter, const VazeEmblemTone& tone) {
    // The right page is the left one mirrored across the spine.
    const QTransform mirror(-1, 0, 0, 1, 100, 0);
    QPainterPath page({48.7, 30});
    page.cubicTo(42, 25, 32, 24, 22, 26);
    page.lineTo(22, 72);
    page.cubicTo(32, 70, 42, 71, 48.7, 76);
    page.closeSubpath();
    fill(painter, page, tone.primary());
    fill(painter, mirror.map(page), tone.primary());
    const QPainterPath lines =
        joined({line({28, 38}, {42, 40}), line({28, 47}, {42, 49}), line({28, 56}, {42, 58})});
    stroke(painter, lines, 3.4, tone.cutout(0.6));
    stroke(painter, mirror.map(lines), 3.4, tone.cutout(0.6));
}

// scribble.variable: a scribble on a canvas standing on an easel.
void drawVazeCanvas(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath canvas = roundedRect({24, 22, 52, 40}, 7);
    fill(painter, canvas, tone.soft());
    stroke(painter, canvas, 3.4, tone.primary());
    QPainterPath scribble({32, 50});
    scribble.cubicTo(35, 30, 42, 30, 44, 43);
    scribble.cubicTo(46, 56, 52, 52, 54, 40);
    scribble.cubicTo(56, 30, 64, 32, 68, 44);
    stroke(painter, scribble, 4.6, tone.accent());
    stroke(painter, joined({line({40, 62}, {33, 78}), line({60, 62}, {67, 78}), line({50, 62}, {50, 72})}),
           3.8, tone.primary());
}

// ruler.fill: a ruler laid diagonally, its ticks and hanging hole knocked out.
void drawVazeDesign(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath ruler = polyline({{22, 62}, {62, 22}, {78, 38}, {38, 78}}, true);
    fill(painter, ruler, tone.primary());
    stroke(painter, ruler, 2.6, tone.primary());
    // Ticks step along the long edge, pointing inwards; every other one is long.
    QPainterPath ticks;
    const QPointF edge[] = {{27, 57}, {33, 51}, {39, 45}, {45, 39}, {51, 33}};
    for (int i = 0; i < 5; ++i) {
        const qreal length = i % 2 == 0 ? 9.5 : 6.5;
        ticks.addPath(line(edge[i] + QPointF(2.5, 2.5), edge[i] + QPointF(length, length)));
    }
    stroke(painter, ticks, 2.6, tone.cutout(1));
    fillEllipse(painter, circle({64, 52}, 3.6), tone.cutout(1));
}

// A mind map: six thoughts on a ring round the centre one.
void drawVazeMind(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    QPainterPath spokes, nodes;
    for (int i = 0; i < 6; ++i) {
        const qreal radians = qDegreesToRadians(-90.0 + 60.0 * i);
        const QPointF node = centre + QPointF(std::cos(radians), std::sin(radians)) * 22;
        spokes.addPath(line(centre, node));
        nodes.addEllipse(circle(node, 5.5));
    }
    stroke(painter, spokes, 3.4, tone.mid());
    fill(painter, nodes, tone.primary());
    fillEllipse(painter, circle(centre, 9.5), tone.accent());
}

// envelope.badge.shield.half.filled.fill: an envelope with a half-filled shield badge.
void drawVazeMail(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 26, 50, 36}, 6), tone.primary());
    stroke(painter, polyline({{25, 32}, {45, 47}, {65, 32}}), 3.8, tone.cutout(1));
    const QRectF badge(55, 49, 21, 27);
    stroke(painter, shield(badge), 6, tone.cutout(1));
    fill(painter, shieldHalf(badge, true), tone.primary());
    fill(painter, shieldHalf(badge, false), tone.accent());
}

// tablecells.fill: a table, its grid knocked out and one cell picked.
void drawVazeSheet(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 24, 56, 52}, 7), tone.primary());
    QPainterPath grid;
    for (const qreal y : {37.0, 50.0, 63.0})
        grid.addPath(line({22, y}, {78, y}));
    for (const qreal x : {40.0, 59.0})
        grid.addPath(line({x, 37}, {x, 76}));
    stroke(painter, grid, 2.6, tone.cutout(1));
    fill(painter, roundedRect({43.5, 53.5, 12, 6}, 2), tone.cutout(0.5));
}

// arrow.triangle.branch: a trunk and a branch between three commits.
void drawVazeGit(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, line({36, 27}, {36, 73}), 5, tone.primary());
    QPainterPath branch({36, 64});
    branch.cubicTo(36, 50, 64, 50, 64, 30);
    stroke(painter, branch, 5, tone.primary());
    const QPointF commits[] = {{36, 27}, {36, 73}, {64, 30}};
    QPainterPath nodes, holes;
    for (const QPointF commit : commits) {
        nodes.addEllipse(circle(commit, 7));
        holes.addEllipse(circle(commit, 3));
    }
    fill(painter, nodes, tone.primary());
    fill(painter, holes, tone.cutout(1));
}

// cylinder.split.1x2.fill: a database cylinder, its rim and splits knocked out.
void drawVazeDB(QPainter& painter, const VazeEmblemTone& tone) {
    const QRectF top(26, 21, 48, 14), bottom(26, 65, 48, 14);
    QPainterPath body({26, 28});
    body.lineTo(26, 72);
    body.arcTo(bottom, 180, 180);
    body.lineTo(74, 28);
    body.arcTo(top, 0, 180);
    body.closeSubpath();
    fill(painter, body, tone.primary());
    QPainterPath rim;
    rim.arcMoveTo(top, 180);
    rim.arcTo(top, 180, 180);
    stroke(painter, rim, 2.6, tone.cutout(0.6));
    QPainterPath splits;
    for (const qreal y : {37.0, 51.0}) {
        const QRectF band(26, y, 48, 14);
        splits.arcMoveTo(band, 180);
        splits.arcTo(band, 180, 180);
    }
    stroke(painter, splits, 3, tone.cutout(1));
}

// A calendar page on its rings, the header line and the days knocked out, today ringed.
void drawVazeCalendar(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 26, 56, 52}, 8), tone.primary());
    stroke(painter, line({22, 40}, {78, 40}), 2.6, tone.cutout(1));
    QPainterPath days;
    for (const QPointF day :
         {QPointF(31, 48), QPointF(46, 48), QPointF(61, 48), QPointF(31, 62), QPointF(46, 62)})
        days.addRoundedRect({day, QSizeF(8, 7)}, 2, 2);
    fill(painter, days, tone.cutout(1));
    stroke(painter, roundedRect({60, 61, 10, 9}, 2.2), 2, tone.cutout(1));
    stroke(painter, joined({line({36, 22}, {36, 31}), line({64, 22}, {64, 31})}), 4.6, tone.mid());
}

// A clipboard: the clip stands clear of the board, the lines are knocked out.
void drawVazeClip(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({24, 26, 52, 52}, 8), tone.primary());
    fill(painter, roundedRect({36, 20, 28, 14}, 5), tone.cutout(1));
    fill(painter, roundedRect({39.5, 22.5, 21, 8.5}, 2.6), tone.accent());
    stroke(painter, joined({line({33, 46}, {67, 46}), line({33, 56}, {67, 56}), line({33, 66}, {56, 66})}),
           3.8, tone.cutout(0.6));
}

// A snippet of code: the two angle brackets and the slash between them.
void drawVazeSnippet(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, polyline({{38, 34}, {24, 50}, {38, 66}}), 5.5, tone.primary());
    stroke(painter, polyline({{62, 34}, {76, 50}, {62, 66}}), 5.5, tone.primary());
    stroke(painter, line({56, 29}, {44, 71}), 5, tone.accent());
}

// Type: a serif T beside a text cursor on a faint card.
void drawVazeType(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 22, 56, 56}, 9), tone.soft());
    stroke(painter, line({33, 33}, {65, 33}), 6.5, tone.primary());
    stroke(painter, line({49, 33}, {49, 66}), 6.5, tone.primary());
    stroke(painter, line({41, 67}, {57, 67}), 4.6, tone.mid());
    stroke(painter, line({68, 48}, {68, 70}), 3.4, tone.accent());
}

// A page in a viewfinder, crossed by the scan beam in its cleared band.
void drawVazeScan(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter,
           joined({polyline({{22, 32}, {22, 22}, {32, 22}}), polyline({{68, 22}, {78, 22}, {78, 32}}),
                   polyline({{78, 68}, {78, 78}, {68, 78}}), polyline({{32, 78}, {22, 78}, {22, 68}})}),
           4.6, tone.primary());
    fill(painter, roundedRect({34, 30, 32, 40}, 6), tone.primary());
    stroke(painter, joined({line({40, 39}, {60, 39}), line({40, 61}, {56, 61})}), 3.4, tone.cutout(0.6));
    stroke(painter, line({26, 50}, {74, 50}), 8, tone.cutout(1));
    stroke(painter, line({27, 50}, {73, 50}), 3.4, tone.accent());
}

// Two speech bubbles in two scripts: the answer stands clear of the question.
void drawVazeTranslate(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, joined({roundedRect({20, 22, 38, 28}, 8), polyline({{27, 46}, {27, 57}, {37, 48}}, true)}),
         tone.primary());
    const QPainterPath answer =
        joined({roundedRect({41, 42, 36, 27}, 8), polyline({{70, 65}, {70, 76}, {61, 67}}, true)});
    stroke(painter, answer, 5, tone.cutout(1));
    fill(painter, answer, tone.mid());
    stroke(painter, joined({polyline({{31, 43}, {39, 29}, {47, 43}}), line({34.5, 38}, {43.5, 38})}), 3.4,
           tone.cutout(1));
    stroke(painter, joined({line({49, 50}, {69, 50}), line({53, 54}, {65, 63}), line({65, 54}, {53, 63})}),
           3.4, tone.cutout(0.9));
}

// A calculator: its display and nine keys knocked out.
void drawVazeCalc(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({28, 20, 44, 60}, 8), tone.primary());
    fill(painter, roundedRect({34, 26, 32, 12}, 2.6), tone.cutout(0.5));
    QPainterPath keys;
    for (const qreal y : {45.0, 56.0, 67.0}) {
        for (const qreal x : {34.0, 46.0, 58.0})
            keys.addRoundedRect({x, y, 8, 7}, 2, 2);
    }
    fill(painter, keys, tone.cutout(1));
}

// A draft: a folded sheet with a pencil writing on it in its cleared band.
void drawVazeDraft(QPainter& painter, const VazeEmblemTone& tone) {
    foldedSheet(painter, tone);
    stroke(painter, joined({line({34, 34}, {48, 34}), line({34, 45}, {62, 45}), line({34, 56}, {52, 56})}),
           3.4, tone.cutout(0.6));
    stroke(painter, line({47, 69}, {75, 41}), 11, tone.cutout(1));
    stroke(painter, line({51, 65}, {74, 42}), 6.5, tone.accent());
    fill(painter, polyline({{47.7, 62.7}, {53.3, 68.3}, {44.3, 71.7}}, true), tone.primary());
}

// One routine per identity of the family.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vedeRirur:
        return &drawVedeRirur;
    case VazeAppIdentity::vazeFocus:
        return &drawVazeFocus;
    case VazeAppIdentity::noteLoom:
        return &drawNoteLoom;
    case VazeAppIdentity::quillPad:
        return &drawQuillPad;
    case VazeAppIdentity::tallyBook:
        return &drawTallyBook;
    case VazeAppIdentity::slideMint:
        return &drawSlideMint;
    case VazeAppIdentity::planDeck:
        return &drawPlanDeck;
    case VazeAppIdentity::vazeTask:
        return &drawVazeTask;
    case VazeAppIdentity::vazeMan:
        return &drawVazeMan;
    case VazeAppIdentity::vazeFlow:
        return &drawVazeFlow;
    case VazeAppIdentity::vazeFind:
        return &drawVazeFind;
    case VazeAppIdentity::vazeRead:
        return &drawVazeRead;
    case VazeAppIdentity::vazeCanvas:
        return &drawVazeCanvas;
    case VazeAppIdentity::vazeDesign:
        return &drawVazeDesign;
    case VazeAppIdentity::vazeMind:
        return &drawVazeMind;
    case VazeAppIdentity::vazeMail:
        return &drawVazeMail;
    case VazeAppIdentity::vazeSheet:
        return &drawVazeSheet;
    case VazeAppIdentity::vazeGit:
        return &drawVazeGit;
    case VazeAppIdentity::vazeDB:
        return &drawVazeDB;
    case VazeAppIdentity::vazeCalendar:
        return &drawVazeCalendar;
    case VazeAppIdentity::vazeClip:
        return &drawVazeClip;
    case VazeAppIdentity::vazeSnippet:
        return &drawVazeSnippet;
    case VazeAppIdentity::vazeType:
        return &drawVazeType;
    case VazeAppIdentity::vazeScan:
        return &drawVazeScan;
    case VazeAppIdentity::vazeTranslate:
        return &drawVazeTranslate;
    case VazeAppIdentity::vazeCalc:
        return &drawVazeCalc;
    case VazeAppIdentity::vazeDraft:
        return &drawVazeDraft;
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::productivity, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkProductivity
