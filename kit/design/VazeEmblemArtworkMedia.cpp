// The media family: list positions 27 to 42.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>

namespace VevoZov::VazeEmblemArtworkMedia {

namespace {

using namespace VazeFlatDraw;

// camera.aperture: a lens disc with the aperture's opening and blade edges knocked out.
void drawVazeCam(QPainter& painter, const VazeEmblemTone& tone) {
    // The opening's corners, each blade edge runs on from one corner along its side to near the rim.
    const QPointF corners[] = {{61, 50}, {55.5, 59.53}, {44.5, 59.53},
                               {39, 50}, {44.5, 40.47}, {55.5, 40.47}};
    const QPointF bladeEnds[] = {{69.5, 35.28}, {72.5, 59.53}, {53, 74.25},
                                 {30.5, 64.72}, {27.5, 40.47}, {47, 25.75}};
    fillEllipse(painter, circle({50, 50}, 28), tone.primary());
    QPainterPath opening(corners[0]), blades;
    for (int i = 0; i < 6; ++i) {
        opening.lineTo(corners[(i + 1) % 6]);
        blades.addPath(line(corners[i], bladeEnds[i]));
    }
    fill(painter, opening, tone.cutout(1));
    stroke(painter, blades, 2.6, tone.cutout(1));
}

// waveform.and.mic: a microphone between sound bars, its grille knocked out.
void drawVazeVoice(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({40, 20, 20, 34}, 10), tone.primary());
    stroke(painter, joined({line({45, 30}, {55, 30}), line({45, 36}, {55, 36}), line({45, 42}, {55, 42})}),
           2.6, tone.cutout(0.6));
    QPainterPath holder({32, 42});
    holder.cubicTo(32, 54, 40, 60, 50, 60);
    holder.cubicTo(60, 60, 68, 54, 68, 42);
    stroke(painter, holder, 4.6, tone.primary());
    stroke(painter, joined({line({50, 60}, {50, 76}), line({41, 76}, {59, 76})}), 4.6, tone.primary());
    stroke(painter,
           joined({line({21.5, 46}, {21.5, 52}), line({26, 41}, {26, 57}), line({74, 41}, {74, 57}),
                   line({78.5, 46}, {78.5, 52})}),
           2.6, tone.accent());
}

// music.note.list: two beamed notes beside a list.
void drawVazeMusic(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, joined({line({22, 32}, {40, 32}), line({22, 42}, {40, 42}), line({22, 52}, {34, 52})}),
           4.6, tone.mid());
    fill(painter, polyline({{54, 26}, {76, 20}, {76, 27}, {54, 33}}, true), tone.primary());
    stroke(painter, joined({line({56, 30}, {56, 65}), line({74, 24}, {74, 59})}), 3.8, tone.primary());
    QPainterPath heads;
    heads.addEllipse(QRectF(43, 60, 14, 11));
    heads.addEllipse(QRectF(61, 54, 14, 11));
    fill(painter, heads, tone.primary());
}

// waveform.path: one continuous waveform on a faint card.
void drawVazeWave(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({20, 24, 60, 52}, 9), tone.soft());
    stroke(painter,
           polyline({{26, 50},
                     {32, 50},
                     {36, 40},
                     {41, 62},
                     {47, 30},
                     {53, 70},
                     {59, 36},
                     {64, 58},
                     {68, 50},
                     {72, 50}}),
           4.6, tone.primary());
    fillEllipse(painter, circle({74, 50}, 3.8), tone.accent());
}

// slider.horizontal.3: three faders, each knob with a knocked-out centre.
void drawVazeMixer(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, joined({line({24, 32}, {76, 32}), line({24, 50}, {76, 50}), line({24, 68}, {76, 68})}),
           4.6, tone.mid());
    const QPointF knobs[] = {{38, 32}, {62, 50}, {46, 68}};
    QPainterPath bodies, centres;
    for (const QPointF knob : knobs) {
        bodies.addEllipse(circle(knob, 7));
        centres.addEllipse(circle(knob, 2.4));
    }
    fill(painter, bodies, tone.primary());
    fill(painter, centres, tone.cutout(1));
}

// camera.filters: three overlapping filter discs, each later one standing clear of those beneath.
void drawVazePhoto(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 38}, 16), tone.primary());
    strokeEllipse(painter, circle({39, 58}, 16), 4, tone.cutout(1));
    fillEllipse(painter, circle({39, 58}, 16), tone.primaryAlpha(0.7));
    strokeEllipse(painter, circle({61, 58}, 16), 4, tone.cutout(1));
    fillEllipse(painter, circle({61, 58}, 16), tone.mid());
}

// A radio with its antenna; speaker and dial are knocked out of the body.
void drawVazeRadio(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, line({36, 38}, {64, 22}), 3.4, tone.primary());
    fill(painter, roundedRect({20, 38, 60, 38}, 8), tone.primary());
    strokeEllipse(painter, circle({37, 57}, 10), 3.4, tone.cutout(1));
    fillEllipse(painter, circle({37, 57}, 3.4), tone.cutout(1));
    stroke(painter, joined({line({56, 50}, {70, 50}), line({56, 58}, {70, 58}), line({56, 66}, {65, 66})}),
           3.4, tone.cutout(0.6));
}

// Casting: a screen whose lower-left corner sends out waves.
void drawVazeCast(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 24, 56, 44}, 8), tone.soft());
    QPainterPath outline({22, 44});
    outline.lineTo(22, 32);
    outline.arcTo({22, 24, 16, 16}, 180, -90);
    outline.lineTo(70, 24);
    outline.arcTo({62, 24, 16, 16}, 90, -90);
    outline.lineTo(78, 60);
    outline.arcTo({62, 52, 16, 16}, 0, -90);
    outline.lineTo(46, 68);
    stroke(painter, outline, 4.6, tone.primary());
    fillEllipse(painter, circle({25, 65}, 3.6), tone.accent());
    stroke(painter, joined({arc({22, 68}, 12, 0, 90), arc({22, 68}, 22, 0, 90)}), 4.6, tone.accent());
}

// A picture frame: the window knocked out of it shows hills and a sun.
void drawVazeFrame(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 22, 56, 56}, 8), tone.primary());
    fill(painter, roundedRect({31, 31, 38, 38}, 4.5), tone.cutout(1));
    fill(painter, polyline({{31, 69}, {31, 60}, {42, 48}, {51, 57}, {57, 51}, {69, 63}, {69, 69}}, true),
         tone.mid());
    fillEllipse(painter, circle({60, 40}, 4.2), tone.accent());
}

// A live stream: a dot sending signal arcs both ways.
void drawVazeStream(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    fillEllipse(painter, circle(centre, 30), tone.soft());
    stroke(painter, joined({arc(centre, 12, -45, 90), arc(centre, 12, 135, 90)}), 4.6, tone.primary());
    stroke(painter, joined({arc(centre, 21, -45, 90), arc(centre, 21, 135, 90)}), 4.6, tone.mid());
    fillEllipse(painter, circle(centre, 5.5), tone.accent());
}

// Tuning: a tuning fork ringing.
void drawVazeTune(QPainter& painter, const VazeEmblemTone& tone) {
    fillEllipse(painter, circle({50, 44}, 24), tone.soft());
    QPainterPath fork({41, 23});
    fork.lineTo(41, 44);
    fork.cubicTo(41, 53, 59, 53, 59, 44);
    fork.lineTo(59, 23);
    stroke(painter, fork, 5, tone.primary());
    stroke(painter, line({50, 51}, {50, 77}), 6.5, tone.primary());
    stroke(painter, joined({arc({50, 34}, 18, 150, 60), arc({50, 34}, 18, -30, 60)}), 3.4, tone.accent());
}

// A gallery: two stacked photos, the front one clear of the back one, its hill and sun knocked out.
void drawVazeGallery(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({32, 22, 46, 36}, 7), tone.mid());
    const QPainterPath front = roundedRect({23, 36, 45, 40}, 7);
    stroke(painter, front, 6, tone.cutout(1));
    fill(painter, front, tone.primary());
    fill(painter, polyline({{28, 70}, {38, 56}, {46, 64}, {52, 58}, {62, 70}}, true), tone.cutout(1));
    fillEllipse(painter, circle({57, 47}, 4), tone.cutout(1));
}

// Recording: the record dot in a ring, with the elapsed time as an arc.
void drawVazeRecord(QPainter& painter, const VazeEmblemTone& tone) {
    const QPointF centre(50, 50);
    fillEllipse(painter, circle(centre, 28), tone.soft());
    strokeEllipse(painter, circle(centre, 27), 3.4, tone.mid());
    stroke(painter, arc(centre, 27, 90, -120), 5, tone.accent());
    fillEllipse(painter, circle(centre, 13), tone.primary());
}

// Lyrics: a sheet of lines with a note standing clear of its corner.
void drawVazeLyric(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 22, 42, 52}, 7), tone.primary());
    stroke(painter,
           joined({line({29, 33}, {57, 33}), line({29, 42}, {57, 42}), line({29, 51}, {48, 51}),
                   line({29, 60}, {44, 60})}),
           3.4, tone.cutout(0.6));
    QPainterPath stem({67, 66});
    stem.lineTo(67, 40);
    stem.cubicTo(72, 42, 78, 46, 76, 56);
    QPainterPath head;
    head.addEllipse(QRectF(54, 62, 14, 11));
    stroke(painter, joined({head, stem}), 6, tone.cutout(1));
    fill(painter, head, tone.accent());
    stroke(painter, stem, 3.4, tone.accent());
}

// A photo booth: a strip of three shots before a backdrop, the flash beside it.
void drawVazeBooth(QPainter& painter, const VazeEmblemTone& tone) {
    fill(painter, roundedRect({22, 24, 56, 52}, 9), tone.soft());
    fill(painter, roundedRect({38, 20, 24, 60}, 6), tone.primary());
    fill(painter,
         joined({roundedRect({42, 25, 16, 13}, 2.2), roundedRect({42, 43.5, 16, 13}, 2.2),
                 roundedRect({42, 62, 16, 13}, 2.2)}),
         tone.cutout(1));
    fillEllipse(painter, circle({70, 32}, 4.5), tone.accent());
}

// One routine per identity of the family but vazePlay.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vazeCam:
        return &drawVazeCam;
    case VazeAppIdentity::vazeVoice:
        return &drawVazeVoice;
    case VazeAppIdentity::vazeMusic:
        return &drawVazeMusic;
    case VazeAppIdentity::vazeWave:
        return &drawVazeWave;
    case VazeAppIdentity::vazeMixer:
        return &drawVazeMixer;
    case VazeAppIdentity::vazePhoto:
        return &drawVazePhoto;
    case VazeAppIdentity::vazeRadio:
        return &drawVazeRadio;
    case VazeAppIdentity::vazeCast:
        return &drawVazeCast;
    case VazeAppIdentity::vazeFrame:
        return &drawVazeFrame;
    case VazeAppIdentity::vazeStream:
        return &drawVazeStream;
    case VazeAppIdentity::vazeTune:
        return &drawVazeTune;
    case VazeAppIdentity::vazeGallery:
        return &drawVazeGallery;
    case VazeAppIdentity::vazeRecord:
        return &drawVazeRecord;
    case VazeAppIdentity::vazeLyric:
        return &drawVazeLyric;
    case VazeAppIdentity::vazeBooth:
        return &drawVazeBooth;
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::media, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkMedia
