// Renders the studio's brand mark into the hicolor icon sizes of an installation, at build time: the white
// mark on a rounded tile of the studio's ground, so it reads on light and dark launchers alike.
//   vederirur_icons <hicolor folder> <size>...
// writes <folder>/<size>x<size>/apps/com.zivureror.VedeRirur.png for each size.

#include "widgets/StudioPalette.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeGroundBackground.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <hicolor folder> <size>...\n", argv[0]);
        return 2;
    }
    // No display is needed to paint into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        const int markSize = qRound(size * 0.72);
        VevoZov::VazeBrandMark mark(markSize,
                                    VevoZov::VazeBrandMarkStyle::app(VevoZov::VazeAppIdentity::vedeRirur));
        mark.resize(markSize, markSize);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath tile;
            tile.addRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
            painter.setClipPath(tile);
            VevoZov::VazeGroundBackground::paint(painter, QRectF(0, 0, size, size), studioPalette);
            painter.setClipping(false);
            const int inset = (size - markSize) / 2;
            mark.render(&painter, QPoint(inset, inset), QRegion(), QWidget::DrawChildren);
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/com.zivureror.VedeRirur.png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
