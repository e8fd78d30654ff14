// The system and network family: list positions 43 to 74.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>

namespace VevoZov::VazeEmblemArtworkSystemNet {

namespace {

using namespace VazeFlatDraw;

// xmark.octagon.fill: a stop octagon, corners rounded by its rim, the cross knocked out.
void drawVazeKill(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath octagon = polyline({{61.5, 22.3},
                                           {77.7, 38.5},
                                           {77.7, 61.5},
                                           {61.5, 77.7},
                                           {38.5, 77.7},
                                           {22.3, 61.5},
                                           {22.3, 38.5},
                                           {38.5, 22.3}},
                                          true);
    fill(painter, octagon, tone.primary());
    stroke(painter, octagon, 3.4, tone.primary());
    stroke(painter, joined({line({40, 40}, {60, 60}), line({60, 40}, {40, 60})}), 6.5, tone.cutout(1));
}

// memorychip.fill: a memory chip on its pins, the die outline and pin-one dot knocked out.
void drawVazeRAM(QPainter& painter, const VazeEmblemTone& tone) {
    QPainterPath pins;
    for (const qreal x : {36.0, 45.0, 55.0, 64.0}) {
        pins.addPath(line({x, 22}, {x, 30}));
        pins.addPath(line({x, 70}, {x, 78}));
    }
    stroke(painter, pins, 3.4, tone.primary());
    fill(painter, roundedRect({28, 28, 44, 44}, 7), tone.primary());
    stroke(painter, roundedRect({37, 37, 26, 26}, 4.5), 2.6, tone.cutout(1));
    fillEllipse(painter, circle({43.5, 43.5}, 2.6), tone.cutout(1));
}

// waveform.path.ecg: a heart with its ECG trace knocked out.
void drawVazePulse(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 50}, 30), tone.soft());
    QPainterPath heart({50, 76});
    heart.cubicTo(28, 62, 21, 50, 21, 40);
    heart.cubicTo(21, 30, 28, 24, 36, 24);
    heart.cubicTo(43, 24, 48, 28, 50, 33);
    heart.cubicTo(52, 28, 57, 24, 64, 24);
    heart.cubicTo(72, 24, 79, 30, 79, 40);
    heart.cubicTo(79, 50, 72, 62, 50, 76);
    heart.closeSubpath();
    fill(painter, heart, tone.primary());
    stroke(
        painter,
        polyline({{22, 50}, {36, 50}, {41, 40}, {47, 60}, {53, 34}, {58, 54}, {62, 48}, {66, 50}, {78, 50}}),
        3.8, tone.cutout(1));
}

// antenna.radiowaves.left.and.right: a mast on the ground sending waves both ways.
void drawVazeNet(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF tip(50, 42);
    stroke(painter, line({32, 78}, {68, 78}), 3.4, tone.stroke());
    stroke(painter, polyline({{41, 78}, {50, 46}, {59, 78}}), 4.6, tone.primary());
    fillEllipse(painter, circle(tip, 5), tone.primary());
    stroke(painter, joined({arc(tip, 13, -40, 80), arc(tip, 13, 140, 80)}), 4.6, tone.primary());
    stroke(painter, joined({arc(tip, 23, -40, 80), arc(tip, 23, 140, 80)}), 4.6, tone.mid());
}

// A sparkle whose four points meet in concave curves.
QPainterPath sparkle(QPointF centre, qreal radius) {
    const qreal x = centre.x(), y = centre.y(), c = radius * 0.15;
    QPainterPath star({x, y - radius});
    star.cubicTo(x + c, y - c, x + c, y - c, x + radius, y);
    star.cubicTo(x + c, y + c, x + c, y + c, x, y + radius);
    star.cubicTo(x - c, y + c, x - c, y + c, x - radius, y);
    star.cubicTo(x - c, y - c, x - c, y - c, x, y - radius);
    star.closeSubpath();
    return star;
}

// sparkles: a large sparkle with two small ones.
void drawVazeClean(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({44, 56}, 21), tone.soft());
    fill(painter, sparkle({44, 56}, 21), tone.primary());
    fill(painter, sparkle({66, 32}, 11), tone.accent());
    fill(painter, sparkle({71, 67}, 7), tone.mid());
}

// cup.and.saucer.fill: a steaming cup on its saucer.
void drawVazeWake(QPainter& painter, const VazeEmblemTone& tone) {
    QPainterPath steam({38, 32});
    steam.cubicTo(34, 28, 42, 26, 38, 22);
    steam.moveTo(50, 32);
    steam.cubicTo(46, 28, 54, 26, 50, 22);
    stroke(painter, steam, 3.4, tone.accent());
    QPainterPath cup({26, 38});
    cup.lineTo(62, 38);
    cup.lineTo(60, 62);
    cup.cubicTo(60, 67, 56, 71, 51, 71);
    cup.lineTo(37, 71);
    cup.cubicTo(32, 71, 28, 67, 28, 62);
    cup.closeSubpath();
    fill(painter, cup, tone.soft());
    QPainterPath handle({61, 44});
    handle.cubicTo(73, 42, 73, 60, 60, 58);
    stroke(painter, handle, 4.6, tone.primary());
    stroke(painter, cup, 4.6, tone.primary());
    stroke(painter, line({24, 78}, {64, 78}), 4.6, tone.primary());
}

// bolt.batteryblock.fill: a battery with a bolt knocked out.
void drawVazeVolt(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 32, 54, 36}, 8), tone.primary());
    fill(painter, roundedRect({73, 42, 7, 16}, 2.2), tone.mid());
    fill(painter, polyline({{51, 35}, {36, 53}, {47, 53}, {43, 65}, {60, 46}, {49, 46}, {55, 35}}, true),
         tone.cutout(1));
}

// arrow.left.arrow.right.circle.fill: two opposed arrows in a ring.
void drawVazeBeam(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 50}, 28), tone.soft());
    strokeEllipse(painter, circle({50, 50}, 28), 3.4, tone.primary());
    stroke(painter, joined({line({34, 42}, {64, 42}), polyline({{57, 35}, {64, 42}, {57, 49}})}), 5,
           tone.primary());
    stroke(painter, joined({line({66, 58}, {36, 58}), polyline({{43, 51}, {36, 58}, {43, 65}})}), 5,
           tone.accent());
}

// rectangle.topthird.inset.filled: a screen with its top band and the notch hanging into it.
void drawVazeNotch(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath screen = roundedRect({22, 26, 56, 48}, 8);
    fill(painter, screen, tone.soft());
    stroke(painter, screen, 3.4, tone.primary());
    fill(painter, roundedRect({28, 33, 44, 10}, 2.6), tone.accent());
    fill(painter, roundedRect({40, 26, 20, 9}, 2.6), tone.primary());
}

// slider.horizontal.2.square.on.square: two squares, the front one clear of the back one, with two
// sliders whose tracks are knocked out.
void drawVazeTweak(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({37, 21, 42, 42}, 8), tone.mid());
    const QPainterPath front = roundedRect({23, 37, 43, 43}, 8);
    stroke(painter, front, 6, tone.cutout(1));
    fill(painter, front, tone.primary());
    stroke(painter, joined({line({30, 52}, {59, 52}), line({30, 67}, {59, 67})}), 3.4, tone.cutout(1));
    QPainterPath knobs;
    knobs.addEllipse(circle({39, 52}, 4.6));
    knobs.addEllipse(circle({51, 67}, 4.6));
    fill(painter, knobs, tone.primary());
}

// arrow.down.circle.fill: a bold arrow knocked out of a disc, with orbiting arcs.
void drawVazeTorrent(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    fillEllipse(painter, circle(centre, 24), tone.primary());
    stroke(painter, joined({line({50, 35}, {50, 64}), polyline({{39, 54}, {50, 65}, {61, 54}})}), 6.5,
           tone.cutout(1));
    stroke(painter, joined({arc(centre, 28.5, 100, 70), arc(centre, 28.5, -80, 70)}), 3.4, tone.accent());
}

// arrow.down.to.line.circle.fill: an arrow coming down to a line, in a ring.
void drawVazeDownloader(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 50}, 28), tone.soft());
    strokeEllipse(painter, circle({50, 50}, 28), 3.4, tone.primary());
    stroke(painter, joined({line({50, 32}, {50, 56}), polyline({{40, 46}, {50, 56}, {60, 46}})}), 5,
           tone.primary());
    stroke(painter, line({37, 66}, {63, 66}), 5, tone.accent());
}

// network.badge.shield.half.filled: a globe with a half-filled shield badge standing clear of it.
void drawVazeProxy(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(45, 45);
    strokeEllipse(painter, circle(centre, 22), 4.6, tone.primary());
    strokeEllipse(painter, {36, 23, 18, 44}, 3.4, tone.primary());
    stroke(painter, line({23, 45}, {67, 45}), 3.4, tone.primary());
    const QRectF badge(56, 50, 21, 27);
    stroke(painter, shield(badge), 6, tone.cutout(1));
    fill(painter, shieldHalf(badge, true), tone.primary());
    fill(painter, shieldHalf(badge, false), tone.mid());
}

// terminal.fill: a terminal window, its title-bar lights, prompt and cursor knocked out.
void drawVazeTerm(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 24, 60, 52}, 8), tone.primary());
    QPainterPath lights;
    for (const qreal x : {28.0, 35.0, 42.0})
        lights.addEllipse(circle({x, 31}, 2.2));
    fill(painter, lights, tone.cutout(0.6));
    stroke(painter, polyline({{31, 46}, {40, 54}, {31, 62}}), 5, tone.cutout(1));
    stroke(painter, line({47, 63}, {63, 63}), 5, tone.cutout(1));
}

// One layer of an onion on the centre line: pointed at the top, widest a little above its round bottom.
QPainterPath onionLayer(qreal top, qreal halfWidth, qreal bottom) {
    const qreal w = halfWidth, widest = bottom - 0.9 * w, rise = widest - top, fall = bottom - widest;
    QPainterPath layer({50, top});
    layer.cubicTo(50 + 0.46 * w, top + 0.32 * rise, 50 + w, top + 0.64 * rise, 50 + w, widest);
    layer.cubicTo(50 + w, widest + 0.62 * fall, 50 + 0.54 * w, bottom, 50, bottom);
    layer.cubicTo(50 - 0.54 * w, bottom, 50 - w, widest + 0.62 * fall, 50 - w, widest);
    layer.cubicTo(50 - w, top + 0.64 * rise, 50 - 0.46 * w, top + 0.32 * rise, 50, top);
    layer.closeSubpath();
    return layer;
}

// shield.lefthalf.filled: a split shield with the layers of an onion knocked out.
void drawVazeTor(QPainter& painter, const VazeEmblemTone& tone) {
    splitShield(painter, tone);
    stroke(painter, onionLayer(33, 13, 67), 3.4, tone.cutout(1));
    fill(painter, onionLayer(44, 6, 61), tone.cutout(1));
}

// lock.shield.fill: a split shield with a lock knocked out, its keyhole left standing.
void drawVazeDNS(QPainter& painter, const VazeEmblemTone& tone) {
    splitShield(painter, tone);
    QPainterPath shackle({43, 50});
    shackle.lineTo(43, 44);
    shackle.arcTo({43, 37, 14, 14}, 180, -180);
    shackle.lineTo(57, 50);
    stroke(painter, shackle, 3.8, tone.cutout(1));
    fill(painter, roundedRect({39, 49, 22, 17}, 4.5), tone.cutout(1));
    fillEllipse(painter, circle({50, 56.5}, 3), tone.primary());
}

// iphone.and.arrow.forward: a phone with an arrow leaving it.
void drawVazeLink(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath phone = roundedRect({23, 22, 28, 56}, 7);
    fill(painter, phone, tone.soft());
    stroke(painter, phone, 3.4, tone.primary());
    stroke(painter, line({33, 28}, {41, 28}), 2.6, tone.primary());
    stroke(painter, joined({line({38, 50}, {76, 50}), polyline({{67, 41}, {76, 50}, {67, 59}})}), 5,
           tone.accent());
}

// server.rack: three rack units, their lights and drive slots knocked out, one light on.
void drawVazeServe(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter,
         joined({roundedRect({22, 22, 56, 16}, 6), roundedRect({22, 42, 56, 16}, 6),
                 roundedRect({22, 62, 56, 16}, 6)}),
         tone.primary());
    QPainterPath lights, bays;
    for (const qreal y : {30.0, 50.0, 70.0}) {
        lights.addEllipse(circle({31, y}, 3));
        bays.addPath(line({44, y}, {70, y}));
    }
    fill(painter, lights, tone.cutout(1));
    stroke(painter, bays, 3.4, tone.cutout(0.6));
    fillEllipse(painter, circle({31, 50}, 1.8), tone.accent());
}

// key.viewfinder: a key in a viewfinder, turned up to the right; the bow's hole is knocked out.
void drawVazePass(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter,
           joined({polyline({{22, 32}, {22, 22}, {32, 22}}), polyline({{68, 22}, {78, 22}, {78, 32}}),
                   polyline({{78, 68}, {78, 78}, {68, 78}}), polyline({{32, 78}, {22, 78}, {22, 68}})}),
           4.6, tone.mid());
    painter.save();
    painter.translate(50, 50);
    painter.rotate(-45);
    fillEllipse(painter, circle({-11, 0}, 9.5), tone.primary());
    fillEllipse(painter, circle({-13, 0}, 3.4), tone.cutout(1));
    fill(painter, roundedRect({-3, -2.6, 24, 5.2}, 2.2), tone.primary());
    fill(painter, joined({roundedRect({9, 1, 4, 6}, 1.2), roundedRect({16, 1, 4.2, 8}, 1.2)}),
         tone.primary());
    painter.restore();
}

// shippingbox.fill: a taped box seen from above one corner, its faces in three shades.
void drawVazeContainer(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, polyline({{24, 33}, {50, 22.5}, {76, 33}, {50, 43.5}}, true), tone.soft());
    fill(painter, polyline({{24, 33}, {50, 43.5}, {50, 77.5}, {24, 67}}, true), tone.primary());
    fill(painter, polyline({{50, 43.5}, {76, 33}, {76, 67}, {50, 77.5}}, true), tone.mid());
    stroke(painter, polyline({{24, 33}, {50, 22.5}, {76, 33}, {76, 67}, {50, 77.5}, {24, 67}}, true), 3.4,
           tone.primary());
    stroke(painter, line({37, 27.75}, {63, 38.25}), 5, tone.accent());
}

// externaldrive.fill.badge.checkmark: a drive with a check badge standing clear of it.
void drawVazeDisk(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 30, 56, 30}, 8), tone.primary());
    stroke(painter, line({28, 45}, {44, 45}), 3.4, tone.cutout(1));
    const QPointF badge(64, 62);
    fillEllipse(painter, circle(badge, 15.5), tone.cutout(1));
    fillEllipse(painter, circle(badge, 12), tone.accent());
    stroke(painter, polyline({{58.5, 62}, {62.5, 66}, {70, 58}}), 3.4, tone.cutout(1));
}

// A firewall: a brick wall, its bed joints and head joints knocked out.
void drawVazeWall(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 26, 56, 48}, 7), tone.primary());
    stroke(painter, joined({line({22, 42}, {78, 42}), line({22, 58}, {78, 58})}), 3, tone.cutout(1));
    stroke(painter,
           joined({line({40, 26}, {40, 42}), line({60, 26}, {60, 42}), line({31, 42}, {31, 58}),
                   line({50, 42}, {50, 58}), line({69, 42}, {69, 58}), line({40, 58}, {40, 74}),
                   line({60, 58}, {60, 74})}),
           3, tone.cutout(0.8));
}

// desktopcomputer.and.macbook: a computer showing a computer.
void drawVazeVM(QPainter& painter, const VazeEmblemTone& tone) {
    displayFrame(painter, tone);
    stroke(painter, roundedRect({35, 33, 30, 20}, 5), 3.4, tone.mid());
    stroke(painter, line({44, 58.5}, {56, 58.5}), 3.4, tone.mid());
}

// iphone.gen3.radiowaves.left.and.right: a phone with a home button, sending waves both ways.
void drawVazePhone(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath phone = roundedRect({38, 22, 24, 56}, 7);
    fill(painter, phone, tone.soft());
    stroke(painter, phone, 3.4, tone.primary());
    fillEllipse(painter, circle({50, 70}, 3.2), tone.primary());
    const QPointF centre(50, 46);
    stroke(painter, joined({arc(centre, 19, -35, 70), arc(centre, 19, 145, 70)}), 3.4, tone.accent());
    stroke(painter, joined({arc(centre, 27, -35, 70), arc(centre, 27, 145, 70)}), 3.4, tone.mid());
}

// A lifebuoy with a cross in it; its four stripes are half knocked out.
void drawVazeRescue(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    strokeEllipse(painter, circle(centre, 21), 11, tone.primary());
    QPainterPath stripes;
    for (const qreal middle : {45.0, 135.0, 225.0, 315.0}) {
        QPainterPath band;
        band.arcMoveTo(circle(centre, 26.5), middle - 13);
        band.arcTo(circle(centre, 26.5), middle - 13, 26);
        band.arcTo(circle(centre, 15.5), middle + 13, -26);
        band.closeSubpath();
        stripes.addPath(band);
    }
    fill(painter, stripes, tone.cutout(0.5));
    stroke(painter, joined({line({50, 43}, {50, 57}), line({43, 50}, {57, 50})}), 5, tone.accent());
}

// stethoscope: ear tubes joining into one, down to the chest piece.
void drawVazeSMART(QPainter& painter, const VazeEmblemTone& tone) {
    QPainterPath tubes({34, 24});
    tubes.lineTo(34, 36);
    tubes.cubicTo(34, 48, 41, 54, 50, 54);
    tubes.cubicTo(59, 54, 66, 48, 66, 36);
    tubes.lineTo(66, 24);
    stroke(painter, tubes, 4.6, tone.primary());
    QPainterPath stem({50, 54});
    stem.lineTo(50, 65);
    stem.cubicTo(50, 73, 56, 76, 60, 71);
    stroke(painter, stem, 4.6, tone.primary());
    const QRectF chest = circle({66, 65}, 8.5);
    fillEllipse(painter, chest, tone.soft());
    strokeEllipse(painter, chest, 3.4, tone.primary());
    QPainterPath tips;
    tips.addEllipse(circle({34, 24}, 3.6));
    tips.addEllipse(circle({66, 24}, 3.6));
    fill(painter, tips, tone.accent());
}

// checkmark.shield.fill: a split shield with a check knocked out.
void drawVazeVPN(QPainter& painter, const VazeEmblemTone& tone) {
    splitShield(painter, tone);
    stroke(painter, polyline({{38, 50}, {47, 59}, {63, 41}}), 5.5, tone.cutout(1));
}

// folder.fill.badge.gearshape: a folder with a gear badge standing clear of it.
void drawVazeFinder(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 24, 26, 14}, 6), tone.mid());
    fill(painter, roundedRect({20, 30, 60, 44}, 8), tone.primary());
    const QPointF gear(65, 62);
    fillEllipse(painter, circle(gear, 15), tone.cutout(1));
    strokeEllipse(painter, circle(gear, 6.5), 4, tone.accent());
    // Eight teeth round the gear, as unit directions.
    const QPointF directions[] = {{1, 0},  {0.7071, 0.7071},   {0, 1},  {-0.7071, 0.7071},
                                  {-1, 0}, {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
    QPainterPath teeth;
    for (const QPointF direction : directions)
        teeth.addPath(line(gear + direction * 8, gear + direction * 10.8));
    stroke(painter, teeth, 3.4, tone.accent());
}

// A backup: a drive with a circling history arrow below it.
void drawVazeBackup(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath drive = roundedRect({22, 22, 48, 28}, 8);
    fill(painter, drive, tone.soft());
    stroke(painter, drive, 3.4, tone.primary());
    stroke(painter, line({28, 36}, {44, 36}), 3.4, tone.primary());
    fillEllipse(painter, circle({60, 36}, 3), tone.accent());
    // Round from the top, anticlockwise, to an arrowhead pointing back up at the start.
    stroke(painter, arc({62, 66}, 10, 90, 270), 4.6, tone.primary());
    stroke(painter, polyline({{67, 66}, {72, 60.5}, {77, 66}}), 4.6, tone.primary());
}

// Syncing: two arrows chasing each other round a circle.
void drawVazeSync(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    fillEllipse(painter, circle(centre, 28), tone.soft());
    stroke(painter, joined({arc(centre, 20, 160, -140), polyline({{72, 34.5}, {68.8, 43.2}, {60.8, 38.7}})}),
           5, tone.primary());
    stroke(painter, joined({arc(centre, 20, -20, -140), polyline({{28, 65.5}, {31.2, 56.8}, {39.2, 61.3}})}),
           5, tone.accent());
}

// A network port: the Ethernet jack's opening with its contacts.
void drawVazePort(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath face = roundedRect({22, 22, 56, 56}, 9);
    fill(painter, face, tone.soft());
    stroke(painter, face, 3.4, tone.primary());
    fill(painter,
         polyline({{34, 36}, {66, 36}, {66, 60}, {58, 60}, {58, 67}, {42, 67}, {42, 60}, {34, 60}}, true),
         tone.mid());
    QPainterPath contacts;
    for (const qreal x : {41.0, 47.0, 53.0, 59.0})
        contacts.addPath(line({x, 40}, {x, 47}));
    stroke(painter, contacts, 2.6, tone.primary());
}

// A cooling fan: four swept blades on a solid hub, in its housing.
void drawVazeFan(QPainter& painter, const VazeEmblemTone& tone) {
    const QPainterPath housing = roundedRect({22, 22, 56, 56}, 13);
    fill(painter, housing, tone.soft());
    stroke(painter, housing, 3.4, tone.primary());
    // One blade pointing up; the others are its quarter turns, (x, y) → (−y, x) about the hub.
    const QPointF blade[] = {{-3, -5}, {-8, -14}, {-6, -23}, {2, -24}, {9, -24}, {10, -14}, {4, -5}};
    const QPointF hub(50, 50);
    QPainterPath blades;
    for (int turn = 0; turn < 4; ++turn) {
        QPointF p[7];
        for (int i = 0; i < 7; ++i) {
            p[i] = blade[i];
            for (int t = 0; t < turn; ++t)
                p[i] = QPointF(-p[i].y(), p[i].x());
            p[i] += hub;
        }
        blades.moveTo(p[0]);
        blades.cubicTo(p[1], p[2], p[3]);
        blades.cubicTo(p[4], p[5], p[6]);
        blades.closeSubpath();
    }
    fill(painter, blades, tone.primary());
    fillEllipse(painter, circle(hub, 7), tone.primary());
}

// One routine per identity of the family.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vazeKill:
        return &drawVazeKill;
    case VazeAppIdentity::vazeRAM:
        return &drawVazeRAM;
    case VazeAppIdentity::vazePulse:
        return &drawVazePulse;
    case VazeAppIdentity::vazeNet:
        return &drawVazeNet;
    case VazeAppIdentity::vazeClean:
        return &drawVazeClean;
    case VazeAppIdentity::vazeWake:
        return &drawVazeWake;
    case VazeAppIdentity::vazeVolt:
        return &drawVazeVolt;
    case VazeAppIdentity::vazeBeam:
        return &drawVazeBeam;
    case VazeAppIdentity::vazeNotch:
        return &drawVazeNotch;
    case VazeAppIdentity::vazeTweak:
        return &drawVazeTweak;
    case VazeAppIdentity::vazeTorrent:
        return &drawVazeTorrent;
    case VazeAppIdentity::vazeDownloader:
        return &drawVazeDownloader;
    case VazeAppIdentity::vazeProxy:
        return &drawVazeProxy;
    case VazeAppIdentity::vazeTerm:
        return &drawVazeTerm;
    case VazeAppIdentity::vazeTor:
        return &drawVazeTor;
    case VazeAppIdentity::vazeDNS:
        return &drawVazeDNS;
    case VazeAppIdentity::vazeLink:
        return &drawVazeLink;
    case VazeAppIdentity::vazeServe:
        return &drawVazeServe;
    case VazeAppIdentity::vazePass:
        return &drawVazePass;
    case VazeAppIdentity::vazeContainer:
        return &drawVazeContainer;
    case VazeAppIdentity::vazeDisk:
        return &drawVazeDisk;
    case VazeAppIdentity::vazeWall:
        return &drawVazeWall;
    case VazeAppIdentity::vazeVM:
        return &drawVazeVM;
    case VazeAppIdentity::vazePhone:
        return &drawVazePhone;
    case VazeAppIdentity::vazeRescue:
        return &drawVazeRescue;
    case VazeAppIdentity::vazeSMART:
        return &drawVazeSMART;
    case VazeAppIdentity::vazeVPN:
        return &drawVazeVPN;
    case VazeAppIdentity::vazeFinder:
        return &drawVazeFinder;
    case VazeAppIdentity::vazeBackup:
        return &drawVazeBackup;
    case VazeAppIdentity::vazeSync:
        return &drawVazeSync;
    case VazeAppIdentity::vazePort:
        return &drawVazePort;
    case VazeAppIdentity::vazeFan:
        return &drawVazeFan;
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::systemNet, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkSystemNet
