#include "design/VazeSymbols.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeSymbolCache.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>

#include <cmath>
#include <memory>

namespace VevoZov::VazeSymbols {

namespace {

// Symbol name → Adwaita symbolic icon; an empty icon name means the kit draws the symbol (drawSymbol).
const std::vector<Entry>& rows() {
    static const std::vector<Entry> entries = [] {
        const std::pair<const char*, const char*> pairs[] = {
            {"antenna.radiowaves.left.and.right", "network-wireless-symbolic"},
            {"arrow.clockwise", "view-refresh-symbolic"},
            {"arrow.down.circle.fill", ""},
            {"arrow.down.to.line.circle.fill", "document-save-symbolic"},
            {"arrow.left", "go-previous-symbolic"},
            {"arrow.left.arrow.right", "network-transmit-receive-symbolic"},
            {"arrow.left.arrow.right.circle.fill", "network-transmit-receive-symbolic"},
            {"arrow.left.arrow.right.square", "object-flip-horizontal-symbolic"},
            {"arrow.right", "go-next-symbolic"},
            {"arrow.triangle.branch", "emblem-shared-symbolic"},
            {"asterisk.circle", ""},
            {"bolt.batteryblock.fill", "battery-level-80-charging-symbolic"},
            {"bolt.circle.fill", "thunderbolt-symbolic"},
            {"bolt.fill", "thunderbolt-symbolic"},
            {"book.pages.fill", "accessories-dictionary-symbolic"},
            {"brain.head.profile", "avatar-default-symbolic"},
            {"bubble.left.and.bubble.right.fill", "chat-message-new-symbolic"},
            {"bubble.left.and.exclamationmark.bubble.right", "chat-message-new-symbolic"},
            {"calendar.badge.clock", "appointment-soon-symbolic"},
            {"camera.aperture", "camera-photo-symbolic"},
            {"camera.filters", "applications-graphics-symbolic"},
            {"chart.bar.xaxis", ""},
            {"checkerboard.shield", "security-medium-symbolic"},
            {"checklist.checked", "checkbox-checked-symbolic"},
            {"checkmark", "object-select-symbolic"},
            {"checkmark.circle.fill", "emblem-default-symbolic"},
            {"checkmark.seal.fill", "emblem-default-symbolic"},
            {"checkmark.shield.fill", "security-high-symbolic"},
            {"chevron.left.forwardslash.chevron.right", ""},
            {"chevron.right", "go-next-symbolic"},
            {"circle", "radio-symbolic"},
            {"clock.arrow.2.circlepath", "preferences-system-time-symbolic"},
            {"clock.arrow.circlepath", "document-open-recent-symbolic"},
            {"cup.and.saucer.fill", "emoji-food-symbolic"},
            {"curlybraces", ""},
            {"curlybraces.square.fill", ""},
            {"cylinder.split.1x2", "drive-multidisk-symbolic"},
            {"cylinder.split.1x2.fill", "drive-multidisk-symbolic"},
            {"desktopcomputer.and.macbook", "video-joined-displays-symbolic"},
            {"dice", ""},
            {"doc.on.clipboard", "edit-paste-symbolic"},
            {"doc.on.doc", "edit-copy-symbolic"},
            {"doc.text.magnifyingglass", "edit-find-symbolic"},
            {"envelope.badge.shield.half.filled.fill", "mail-unread-symbolic"},
            {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
            {"externaldrive.badge.checkmark", "drive-harddisk-symbolic"},
            {"externaldrive.badge.timemachine", "drive-harddisk-system-symbolic"},
            {"externaldrive.fill.badge.checkmark", "drive-harddisk-solidstate-symbolic"},
            {"eye", "view-reveal-symbolic"},
            {"eye.slash", "view-conceal-symbolic"},
            {"eyedropper", "color-select-symbolic"},
            {"eyedropper.halffull", "color-select-symbolic"},
            {"folder", "folder-symbolic"},
            {"folder.fill.badge.gearshape", "system-file-manager-symbolic"},
            {"globe", ""},
            {"iphone.and.arrow.forward", "phone-symbolic"},
            {"iphone.gen3.radiowaves.left.and.right", "phone-apple-iphone-symbolic"},
            {"key.viewfinder", "dialog-password-symbolic"},
            {"ladybug.fill", ""},
            {"lightbulb.fill", "dialog-information-symbolic"},
            {"line.3.horizontal", "open-menu-symbolic"},
            {"lock.shield", "security-high-symbolic"},
            {"lock.shield.fill", "channel-secure-symbolic"},
            {"macwindow", ""},
            {"magnifyingglass", "system-search-symbolic"},
            {"magnifyingglass.circle", "system-search-symbolic"},
            {"magnifyingglass.circle.fill", "system-search-symbolic"},
            {"memorychip", "application-x-firmware-symbolic"},
            {"memorychip.fill", "application-x-firmware-symbolic"},
            {"music.note.list", "emblem-music-symbolic"},
            {"network.badge.shield.half.filled", "network-vpn-symbolic"},
            {"number.square", ""},
            {"paperplane.fill", "mail-send-symbolic"},
            {"photo.on.rectangle.angled", "image-x-generic-symbolic"},
            {"play.rectangle.on.rectangle.fill", "video-x-generic-symbolic"},
            {"plus.circle", "list-add-symbolic"},
            {"point.3.connected.trianglepath.dotted", "emblem-shared-symbolic"},
            {"rectangle.inset.topright.filled", "sidebar-show-right-symbolic"},
            {"rectangle.topthird.inset.filled", "focus-top-bar-symbolic"},
            {"ruler.fill", "applications-engineering-symbolic"},
            {"safari", "web-browser-symbolic"},
            {"scope", "find-location-symbolic"},
            {"scribble.variable", "document-edit-symbolic"},
            {"server.rack", "network-server-symbolic"},
            {"shield.lefthalf.filled", "security-medium-symbolic"},
            {"signature", "document-edit-symbolic"},
            {"shippingbox.fill", "package-x-generic-symbolic"},
            {"slider.horizontal.2.square.on.square", "preferences-other-symbolic"},
            {"slider.horizontal.3", "preferences-other-symbolic"},
            {"sparkles", ""},
            {"square.and.arrow.down", "document-save-symbolic"},
            {"square.grid.2x2.fill", "view-grid-symbolic"},
            {"star", "non-starred-symbolic"},
            {"star.fill", "starred-symbolic"},
            {"stethoscope", "applications-science-symbolic"},
            {"sun.max.fill", "weather-clear-symbolic"},
            {"swift", ""},
            {"tablecells.fill", "x-office-spreadsheet-symbolic"},
            {"tag.fill", "user-bookmarks-symbolic"},
            {"terminal.fill", "utilities-terminal-symbolic"},
            {"textformat.abc", "font-x-generic-symbolic"},
            {"thermometer.medium", ""},
            {"timer", "alarm-symbolic"},
            {"trash", "user-trash-symbolic"},
            {"wand.and.stars", ""},
            {"waveform.and.mic", "audio-input-microphone-symbolic"},
            {"waveform.path", "multimedia-volume-control-symbolic"},
            {"waveform.path.ecg", ""},
            {"wrench.and.screwdriver.fill", "preferences-system-symbolic"},
            {"xmark", "window-close-symbolic"},
            {"xmark.circle.fill", ""},
            {"xmark.octagon.fill", ""},
        };
        std::vector<Entry> list;
        list.reserve(std::size(pairs));
        for (const auto& [symbol, icon] : pairs)
            list.push_back({QString::fromLatin1(symbol), QString::fromLatin1(icon)});
        return list;
    }();
    return entries;
}

const Entry* find(QStringView symbol) {
    static const QHash<QString, const Entry*> index = [] {
        QHash<QString, const Entry*> map;
        for (const Entry& entry : rows())
            map.insert(entry.symbol, &entry);
        return map;
    }();
    const auto it = index.constFind(symbol.toString());
    return it == index.constEnd() ? nullptr : *it;
}

// The Adwaita folders symbolic SVGs lie in, one per icon context, below each data folder; found once.
const QStringList& themeFolders() {
    static const QStringList folders = [] {
        QStringList found;
        QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        roots << QStringLiteral("/usr/share");
        for (const QString& root : roots) {
            for (const char* size : {"scalable", "scalable-up-to-32"}) {
                const QDir base(root + QStringLiteral("/icons/Adwaita/") + QLatin1String(size));
                for (const QString& context : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                    found << base.filePath(context) + QLatin1Char('/');
            }
        }
        return found;
    }();
    return folders;
}

// The icon's file in the first folder that has it, looked up once per icon: a few file checks instead of
// listing the whole theme before the first symbol can be drawn.
QString themeFileOf(const QString& icon) {
    static QHash<QString, QString> files;
    if (const auto it = files.constFind(icon); it != files.constEnd())
        return *it;
    QString file;
    for (const QString& folder : themeFolders()) {
        const QString candidate = folder + icon + QStringLiteral(".svg");
        if (QFileInfo::exists(candidate)) {
            file = candidate;
            break;
        }
    }
    files.insert(icon, file);
    return file;
}

QSvgRenderer* renderer(const QString& file) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto& slot = renderers[file];
    if (!slot)
        slot = std::make_shared<QSvgRenderer>(file);
    return slot->isValid() ? slot.get() : nullptr;
}

// The kit's own drawings, on a 16 × 16 grid like the symbolic icons, filled in one colour.
void drawSymbol(QPainter& p, QStringView symbol) {
    const QColor ink = p.brush().color();
    QPen stroke(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto outline = [&] {
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
    };
    auto solid = [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
    };
    // A glyph of the design's font centred in the grid, for the code-like symbols.
    auto glyph = [&](const QString& text, qreal size, QFont::Weight weight, const QRectF& box, bool mono) {
        QFont font = mono ? VazeFonts::monospaced(size, weight) : VazeFonts::system(size, weight);
        font.setHintingPreference(QFont::PreferNoHinting);
        QPainterPath path;
        path.addText(0, 0, font, text);
        const QRectF b = path.boundingRect();
        path.translate(box.center() - b.center());
        p.fillPath(path, ink);
    };
    // Cuts the shape's inner drawing out of a filled shape, like a ".fill" symbol's knocked-out mark.
    auto knockOut = [&](const QPainterPath& shape, const QPainterPath& mark) {
        QPainterPathStroker stroker;
        stroker.setWidth(1.8);
        stroker.setCapStyle(Qt::RoundCap);
        p.fillPath(shape.subtracted(stroker.createStroke(mark)), ink);
    };
    auto sparkle = [](QPointF c, qreal r) {
        QPainterPath s;
        s.moveTo(c.x(), c.y() - r);
        s.quadTo(c.x() + r * 0.16, c.y() - r * 0.16, c.x() + r, c.y());
        s.quadTo(c.x() + r * 0.16, c.y() + r * 0.16, c.x(), c.y() + r);
        s.quadTo(c.x() - r * 0.16, c.y() + r * 0.16, c.x() - r, c.y());
        s.quadTo(c.x() - r * 0.16, c.y() - r * 0.16, c.x(), c.y() - r);
        return s;
    };
    auto cross = [](QPointF c, qreal r) {
        QPainterPath x;
        x.moveTo(c.x() - r, c.y() - r);
        x.lineTo(c.x() + r, c.y() + r);
        x.moveTo(c.x() + r, c.y() - r);
        x.lineTo(c.x() - r, c.y() + r);
        return x;
    };
    const QRectF grid(0, 0, 16, 16);
    if (symbol == u"xmark.circle.fill") {
        QPainterPath disc;
        disc.addEllipse(grid.adjusted(0.5, 0.5, -0.5, -0.5));
        knockOut(disc, cross(grid.center(), 3));
    } else if (symbol == u"arrow.down.circle.fill") {
        QPainterPath disc;
        disc.addEllipse(grid.adjusted(0.5, 0.5, -0.5, -0.5));
        QPainterPath arrow;
        arrow.moveTo(8, 4);
        arrow.lineTo(8, 11.6);
        arrow.moveTo(4.8, 8.6);
        arrow.lineTo(8, 11.8);
        arrow.lineTo(11.2, 8.6);
        knockOut(disc, arrow);
    } else if (symbol == u"xmark.octagon.fill") {
        QPainterPath octagon;
        const qreal k = 4.7;
        octagon.moveTo(k, 0.5);
        octagon.lineTo(16 - k, 0.5);
        octagon.lineTo(15.5, k);
        octagon.lineTo(15.5, 16 - k);
        octagon.lineTo(16 - k, 15.5);
        octagon.lineTo(k, 15.5);
        octagon.lineTo(0.5, 16 - k);
        octagon.lineTo(0.5, k);
        octagon.closeSubpath();
        knockOut(octagon, cross(grid.center(), 3));
    } else if (symbol == u"sparkles") {
        solid();
        p.drawPath(sparkle({6.5, 9.5}, 6));
        p.drawPath(sparkle({12.5, 3.5}, 3.2));
        p.drawPath(sparkle({13, 12.5}, 2.2));
    } else if (symbol == u"wand.and.stars") {
        QPainterPath wand;
        wand.moveTo(1.8, 14.2);
        wand.lineTo(10, 6);
        QPainterPathStroker stroker;
        stroker.setWidth(2.2);
        stroker.setCapStyle(Qt::RoundCap);
        solid();
        p.drawPath(stroker.createStroke(wand));
        p.drawPath(sparkle({12.2, 3.6}, 3.4));
        p.drawPath(sparkle({5.2, 3.2}, 2));
        p.drawPath(sparkle({13, 10.6}, 2));
    } else if (symbol == u"macwindow") {
        // A generic window: an outlined frame under a filled title bar.
        QPainterPath frame;
        frame.addRoundedRect(QRectF(1, 2, 14, 12), 2.2, 2.2);
        QPainterPath inside;
        inside.addRect(QRectF(2.5, 6, 11, 6.5));
        p.fillPath(frame.subtracted(inside), ink);
    } else if (symbol == u"dice") {
        QPainterPath face;
        face.addRoundedRect(QRectF(1, 1, 14, 14), 3.5, 3.5);
        QPainterPath pips;
        for (QPointF c :
             {QPointF(4.8, 4.8), QPointF(11.2, 4.8), QPointF(8, 8), QPointF(4.8, 11.2), QPointF(11.2, 11.2)})
            pips.addEllipse(c, 1.45, 1.45);
        p.fillPath(face.subtracted(pips), ink);
    } else if (symbol == u"ladybug.fill") {
        QPainterPath body;
        body.addEllipse(QRectF(2, 4.2, 12, 11.3));
        QPainterPath head;
        head.addEllipse(QRectF(5, 1, 6, 5));
        QPainterPath marks;
        marks.moveTo(8, 6);
        marks.lineTo(8, 15.5);
        QPainterPathStroker stroker;
        stroker.setWidth(1.3);
        QPainterPath spots;
        for (QPointF c : {QPointF(5.2, 8.6), QPointF(10.8, 8.6), QPointF(5.4, 12.3), QPointF(10.6, 12.3)})
            spots.addEllipse(c, 1.15, 1.15);
        p.fillPath(head, ink);
        p.fillPath(body.subtracted(stroker.createStroke(marks)).subtracted(spots), ink);
    } else if (symbol == u"waveform.path.ecg") {
        outline();
        QPainterPath ecg;
        ecg.moveTo(0.8, 8.5);
        ecg.lineTo(4, 8.5);
        ecg.lineTo(5.6, 5);
        ecg.lineTo(7.8, 13.6);
        ecg.lineTo(10.2, 2.4);
        ecg.lineTo(12, 8.5);
        ecg.lineTo(15.2, 8.5);
        p.drawPath(ecg);
    } else if (symbol == u"chart.bar.xaxis") {
        solid();
        p.drawRoundedRect(QRectF(2, 8, 3, 5), 0.8, 0.8);
        p.drawRoundedRect(QRectF(6.5, 3, 3, 10), 0.8, 0.8);
        p.drawRoundedRect(QRectF(11, 6, 3, 7), 0.8, 0.8);
        p.drawRoundedRect(QRectF(0.5, 14, 15, 1.5), 0.75, 0.75);
    } else if (symbol == u"thermometer.medium") {
        QPainterPath tube;
        tube.addRoundedRect(QRectF(5.6, 0.8, 4.8, 10.5), 2.4, 2.4);
        tube.addEllipse(QRectF(3.8, 8.2, 8.4, 7.4));
        tube.setFillRule(Qt::WindingFill);
        QPainterPath inner;
        inner.addRoundedRect(QRectF(7, 2.2, 2, 8), 1, 1);
        inner.addEllipse(QRectF(5.3, 9.7, 5.4, 4.4));
        inner.setFillRule(Qt::WindingFill);
        QPainterPath level;
        level.addRoundedRect(QRectF(7, 5.8, 2, 5), 1, 1);
        level.addEllipse(QRectF(5.3, 9.7, 5.4, 4.4));
        level.setFillRule(Qt::WindingFill);
        p.fillPath(tube.simplified().subtracted(inner.simplified()), ink);
        p.fillPath(level.simplified(), ink);
    } else if (symbol == u"globe") {
        stroke.setWidthF(1.3);
        outline();
        p.drawEllipse(QPointF(8, 8), 6.9, 6.9);
        p.drawEllipse(QPointF(8, 8), 3.1, 6.9);
        p.drawLine(QPointF(1.1, 8), QPointF(14.9, 8));
        QPainterPath latitudes;
        latitudes.moveTo(2.6, 4.4);
        latitudes.quadTo(8, 5.6, 13.4, 4.4);
        latitudes.moveTo(2.6, 11.6);
        latitudes.quadTo(8, 10.4, 13.4, 11.6);
        p.drawPath(latitudes);
    } else if (symbol == u"curlybraces") {
        glyph(QStringLiteral("{ }"), 15, QFont::DemiBold, grid, false);
    } else if (symbol == u"chevron.left.forwardslash.chevron.right") {
        glyph(QStringLiteral("</>"), 12.5, QFont::Bold, grid, true);
    } else if (symbol == u"curlybraces.square.fill" || symbol == u"number.square" ||
               symbol == u"asterisk.circle" || symbol == u"swift") {
        const bool filled = symbol == u"curlybraces.square.fill" || symbol == u"swift";
        const bool round = symbol == u"asterisk.circle";
        QPainterPath frame;
        if (round)
            frame.addEllipse(grid.adjusted(1, 1, -1, -1));
        else
            frame.addRoundedRect(grid.adjusted(1, 1, -1, -1), 3.5, 3.5);
        const QString text = symbol == u"curlybraces.square.fill" ? QStringLiteral("{}")
                             : symbol == u"number.square"         ? QStringLiteral("#")
                             : symbol == u"asterisk.circle"       ? QStringLiteral("*")
                                                                  : QStringLiteral("S");
        QFont font = VazeFonts::monospaced(symbol == u"asterisk.circle" ? 13 : 9.5, QFont::Bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        QPainterPath mark;
        mark.addText(0, 0, font, text);
        mark.translate(grid.center() - mark.boundingRect().center());
        if (filled) {
            p.fillPath(frame.subtracted(mark), ink);
        } else {
            stroke.setWidthF(1.4);
            outline();
            QPainterPath ring;
            if (round)
                ring.addEllipse(grid.adjusted(1.2, 1.2, -1.2, -1.2));
            else
                ring.addRoundedRect(grid.adjusted(1.2, 1.2, -1.2, -1.2), 3.3, 3.3);
            p.drawPath(ring);
            p.fillPath(mark, ink);
        }
    } else {
        // Unknown name: a small ring, visible but plainly not a real symbol.
        outline();
        p.drawEllipse(grid.adjusted(4, 4, -4, -4));
    }
}

// A few symbolic icons (an empty star, an empty radio ring) are drawn whole at a low opacity, meant as the
// faint "off" look of a control. Here the caller picks the emphasis through the colour, so such an icon
// is brought up to full coverage; icons with any strong part keep their own shading.
void liftFaintIcon(QImage& image) {
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(line[x]));
    }
    if (strongest == 0 || strongest >= 200)
        return;
    const double gain = 255.0 / strongest;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = std::min(255, static_cast<int>(std::lround(qAlpha(line[x]) * gain)));
            line[x] = qRgba(0, 0, 0, a); // only the coverage matters: the tint replaces the colour
        }
    }
}

// The cache file's images: those read from it, and those drawn since (written back a little later).
struct DiskCache {
    bool enabled = false;
    bool read = false;
    bool dirty = false;
    bool saveScheduled = false;
    QString path;
    QByteArray stamp;
    VazeSymbolCache::Images images;
};

DiskCache& diskCache() {
    static DiskCache cache;
    return cache;
}

constexpr int saveDelayMs = 5000;

const QImage* fromDisk(const QString& key) {
    DiskCache& disk = diskCache();
    if (!disk.enabled)
        return nullptr;
    if (!disk.read) {
        disk.read = true;
        disk.stamp = VazeSymbolCache::currentStamp();
        disk.enabled = !disk.stamp.isEmpty();
        if (auto images = disk.enabled ? VazeSymbolCache::load(disk.path, disk.stamp) : std::nullopt)
            disk.images = std::move(*images);
    }
    if (!disk.enabled)
        return nullptr;
    const auto it = disk.images.constFind(key);
    return it == disk.images.constEnd() ? nullptr : &*it;
}

void keepOnDisk(const QString& key, const QImage& image) {
    DiskCache& disk = diskCache();
    if (!disk.enabled || disk.images.size() >= VazeSymbolCache::maxEntries)
        return;
    disk.images.insert(key, image);
    disk.dirty = true;
    if (!disk.saveScheduled) {
        disk.saveScheduled = true;
        QTimer::singleShot(saveDelayMs, [] {
            diskCache().saveScheduled = false;
            saveDiskCache();
        });
    }
}

} // namespace

QString cacheKey(QStringView symbol, int pixelSize, const QColor& color, qreal devicePixelRatio) {
    return symbol.toString() + QLatin1Char('|') + QString::number(pixelSize) + QLatin1Char('|') +
           QString::number(color.rgba(), 16) + QLatin1Char('|') + QString::number(devicePixelRatio);
}

void useDiskCache(const QString& path) {
    DiskCache& disk = diskCache();
    disk = DiskCache{};
    disk.enabled = !path.isEmpty();
    disk.path = path;
}

void saveDiskCache() {
    DiskCache& disk = diskCache();
    if (!disk.enabled || !disk.dirty)
        return;
    disk.dirty = false;
    VazeSymbolCache::save(disk.path, disk.images, disk.stamp);
}

const std::vector<Entry>& table() {
    return rows();
}

bool contains(QStringView symbol) {
    return find(symbol) != nullptr;
}

QString themeFile(QStringView symbol) {
    const Entry* entry = find(symbol);
    if (!entry || entry->themeIcon.isEmpty())
        return {};
    return themeFileOf(entry->themeIcon);
}

QPixmap pixmap(QStringView symbol, int pixelSize, const QColor& color, qreal devicePixelRatio) {
    static QHash<QString, QPixmap> cache;
    const QString key = cacheKey(symbol, pixelSize, color, devicePixelRatio);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (const QImage* stored = fromDisk(key)) {
        QPixmap result = QPixmap::fromImage(*stored);
        result.setDevicePixelRatio(devicePixelRatio);
        if (cache.size() > 512)
            cache.clear();
        cache.insert(key, result);
        return result;
    }
    const int side = std::max(1, static_cast<int>(std::ceil(pixelSize * devicePixelRatio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF box(0, 0, side, side);
    const QString file = themeFile(symbol);
    if (QSvgRenderer* svg = file.isEmpty() ? nullptr : renderer(file)) {
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            svg->render(&p, box);
        }
        liftFaintIcon(image);
        // Symbolic icons are one colour: keep the drawing's coverage, in the requested colour.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(box, color);
    } else {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 16.0, side / 16.0);
        p.setBrush(color);
        drawSymbol(p, symbol);
    }
    keepOnDisk(key, image);
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, result);
    return result;
}

void paint(QPainter& painter, QStringView symbol, const QRectF& rect, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const qreal scale = VazeGlassPainter::deviceScale(painter);
    const int size = static_cast<int>(std::lround(side));
    const QRectF target(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0, size, size);
    painter.drawPixmap(target.topLeft(), pixmap(symbol, size, color, scale));
}

} // namespace VevoZov::VazeSymbols
