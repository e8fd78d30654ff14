/*
 * Turns a symbol name into a tinted pixmap: a static table maps each name either to an Adwaita
 * symbolic SVG or to a kit drawing, and pixmap renders whichever applies into a square image sized
 * in device pixels. Results pass through two caches keyed by cacheKey: an in-memory pixmap hash,
 * and the disk cache, whose file is read on the first lookup and written back by one timer a few
 * seconds after new images arrive. Theme folders, icon paths and SVG renderers are each looked up
 * once and kept in unguarded function-local statics. paint picks the size from a rectangle and the
 * painter's device scale, then centres the pixmap in it.
 */
#include "design/VazeSymbols.h"

#include "design/VazeGlassPainter.h"
#include "design/VazeSymbolCache.h"
#include "design/VazeSymbolDrawings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>

#include <cmath>
#include <memory>

namespace VevoZov::VazeSymbols {

namespace {

// Symbol name → Adwaita symbolic icon, or an empty icon name and the kit's drawing of the symbol.
const std::vector<Entry>& rows() {
    // Built once, on first use; each raw row becomes an Entry with QString names, and a row that
    // names no drawing gets nullptr from the member's default.
    static const std::vector<Entry> entries = [] {
        // The default on draw lets theme rows give only a symbol and an icon name.
        const struct {
            const char* symbol;
            const char* icon;
            void (*draw)(QPainter&) = nullptr;
        } listed[] = {
            {"antenna.radiowaves.left.and.right", "network-wireless-symbolic"},
            {"arrow.clockwise", "view-refresh-symbolic"},
            {"arrow.down.circle.fill", "", &VazeSymbolDrawings::arrowDownCircleFill},
            {"arrow.down.to.line.circle.fill", "document-save-symbolic"},
            {"arrow.left", "go-previous-symbolic"},
            {"arrow.left.arrow.right", "network-transmit-receive-symbolic"},
            {"arrow.left.arrow.right.circle.fill", "network-transmit-receive-symbolic"},
            {"arrow.left.arrow.right.square", "object-flip-horizontal-symbolic"},
            {"arrow.right", "go-next-symbolic"},
            {"arrow.triangle.branch", "emblem-shared-symbolic"},
            {"asterisk.circle", "", &VazeSymbolDrawings::asteriskCircle},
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
            {"chart.bar.xaxis", "", &VazeSymbolDrawings::chartBarXAxis},
            {"checkerboard.shield", "security-medium-symbolic"},
            {"checklist.checked", "checkbox-checked-symbolic"},
            {"checkmark", "object-select-symbolic"},
            {"checkmark.circle.fill", "emblem-default-symbolic"},
            {"checkmark.seal.fill", "emblem-default-symbolic"},
            {"checkmark.shield.fill", "security-high-symbolic"},
            {"chevron.left.forwardslash.chevron.right", "",
             &VazeSymbolDrawings::chevronLeftForwardSlashChevronRight},
            {"chevron.right", "go-next-symbolic"},
            {"circle", "radio-symbolic"},
            {"clock.arrow.2.circlepath", "preferences-system-time-symbolic"},
            {"clock.arrow.circlepath", "document-open-recent-symbolic"},
            {"cup.and.saucer.fill", "emoji-food-symbolic"},
            {"curlybraces", "", &VazeSymbolDrawings::curlyBraces},
            {"curlybraces.square.fill", "", &VazeSymbolDrawings::curlyBracesSquareFill},
            {"cylinder.split.1x2", "drive-multidisk-symbolic"},
            {"cylinder.split.1x2.fill", "drive-multidisk-symbolic"},
            {"desktopcomputer.and.macbook", "video-joined-displays-symbolic"},
            {"dice", "", &VazeSymbolDrawings::dice},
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
            {"globe", "", &VazeSymbolDrawings::globe},
            {"iphone.and.arrow.forward", "phone-symbolic"},
            {"iphone.gen3.radiowaves.left.and.right", "phone-apple-iphone-symbolic"},
            {"key.viewfinder", "dialog-password-symbolic"},
            {"ladybug.fill", "", &VazeSymbolDrawings::ladybugFill},
            {"lightbulb.fill", "dialog-information-symbolic"},
            {"line.3.horizontal", "open-menu-symbolic"},
            {"lock.shield", "security-high-symbolic"},
            {"lock.shield.fill", "channel-secure-symbolic"},
            {"macwindow", "", &VazeSymbolDrawings::macWindow},
            {"magnifyingglass", "system-search-symbolic"},
            {"magnifyingglass.circle", "system-search-symbolic"},
            {"magnifyingglass.circle.fill", "system-search-symbolic"},
            {"memorychip", "application-x-firmware-symbolic"},
            {"memorychip.fill", "application-x-firmware-symbolic"},
            {"music.note.list", "emblem-music-symbolic"},
            {"network.badge.shield.half.filled", "network-vpn-symbolic"},
            {"number.square", "", &VazeSymbolDrawings::numberSquare},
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
            {"sparkles", "", &VazeSymbolDrawings::sparkles},
            {"square.and.arrow.down", "document-save-symbolic"},
            {"square.grid.2x2.fill", "view-grid-symbolic"},
            {"star", "non-starred-symbolic"},
            {"star.fill", "starred-symbolic"},
            {"stethoscope", "applications-science-symbolic"},
            {"sun.max.fill", "weather-clear-symbolic"},
            {"swift", "", &VazeSymbolDrawings::swift},
            {"tablecells.fill", "x-office-spreadsheet-symbolic"},
            {"tag.fill", "user-bookmarks-symbolic"},
            {"terminal.fill", "utilities-terminal-symbolic"},
            {"textformat.abc", "font-x-generic-symbolic"},
            {"thermometer.medium", "", &VazeSymbolDrawings::thermometerMedium},
            {"timer", "alarm-symbolic"},
            {"trash", "user-trash-symbolic"},
            {"wand.and.stars", "", &VazeSymbolDrawings::wandAndStars},
            {"waveform.and.mic", "audio-input-microphone-symbolic"},
            {"waveform.path", "multimedia-volume-control-symbolic"},
            {"waveform.path.ecg", "", &VazeSymbolDrawings::waveformPathECG},
            {"wrench.and.screwdriver.fill", "preferences-system-symbolic"},
            {"xmark", "window-close-symbolic"},
            {"xmark.circle.fill", "", &VazeSymbolDrawings::xmarkCircleFill},
            {"xmark.octagon.fill", "", &VazeSymbolDrawings::xmarkOctagonFill},
        };
        std::vector<Entry> list;
        list.reserve(std::size(listed));
        for (const auto& [symbol, icon, draw] : listed)
            list.push_back({QString::fromLatin1(symbol), QString::fromLatin1(icon), draw});
        return list;
    }();
    return entries;
}

const Entry* find(QStringView symbol) {
    // The index holds pointers into the static vector from rows(), which never changes after it is
    // built, so the pointers stay valid. If a name appeared twice, insert would keep the later
    // row.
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
    // Each generic data location is searched, then /usr/share, and within a root scalable comes
    // before scalable-up-to-32, with context folders in name order; themeFileOf takes the first
    // match in exactly this order.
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
    // A miss is remembered too: an icon found in no folder maps to an empty path, so its folders
    // are not checked again.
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
    // One renderer per file is kept even when the file fails to parse, so a bad file is not
    // reread; callers get nullptr for it every time.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // operator[] inserts an empty slot on the first request for a file.
    auto& slot = renderers[file];
    if (!slot)
        slot = std::make_shared<QSvgRenderer>(file);
    return slot->isValid() ? slot.get() : nullptr;
}

// A few symbolic icons (an empty star, an empty radio ring) are drawn whole at a low opacity, meant as the
// faint "off" look of a control. Here the caller picks the emphasis through the colour, so such an icon
// is brought up to full coverage; icons with any strong part keep their own shading.
void liftFaintIcon(QImage& image) {
    // First pass: the strongest alpha in the image. An image with nothing drawn (0), or with any
    // pixel at 200 or above, is left as it is.
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(line[x]));
    }
    if (strongest == 0 || strongest >= 200)
        return;
    // Example: strongest 64 gives a gain of about 3.98, so alpha 64 becomes 255 and alpha 32
    // becomes lround(127.5) = 128.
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
    // Set by useDiskCache for a non-empty path; cleared on the first read if there is no current
    // stamp.
    bool enabled = false;
    // The file is loaded on the first lookup, not by useDiskCache.
    bool read = false;
    // Set when an image is added, cleared when a save starts.
    bool dirty = false;
    // True while a save timer is pending, so later images do not start a second timer.
    bool saveScheduled = false;
    QString path;
    // Read once, with the file, and passed to both load and save.
    QByteArray stamp;
    VazeSymbolCache::Images images;
};

DiskCache& diskCache() {
    static DiskCache cache;
    return cache;
}

// Milliseconds from the first image added after a save to the next write; images added in between
// go out with that same write.
constexpr int saveDelayMs = 5000;

const QImage* fromDisk(const QString& key) {
    DiskCache& disk = diskCache();
    if (!disk.enabled)
        return nullptr;
    // The first lookup fetches the stamp and loads the file. An empty stamp turns the disk cache
    // off until useDiskCache is called again. A load that yields nothing leaves the map empty but
    // the cache on, so newly drawn images still fill it and get saved.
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
    // A pointer into the hash; pixmap copies the image at once, before keepOnDisk can insert and
    // rehash.
    return it == disk.images.constEnd() ? nullptr : &*it;
}

void keepOnDisk(const QString& key, const QImage& image) {
    DiskCache& disk = diskCache();
    // Once maxEntries images are held, new images are drawn and kept in memory only. pixmap always
    // calls fromDisk before this, so the stamp is known by the time an image is added.
    if (!disk.enabled || disk.images.size() >= VazeSymbolCache::maxEntries)
        return;
    disk.images.insert(key, image);
    disk.dirty = true;
    if (!disk.saveScheduled) {
        disk.saveScheduled = true;
        // The flag is cleared before saving, so an image drawn after this timer fires schedules a
        // new write; saveDiskCache writes only when something is dirty.
        QTimer::singleShot(saveDelayMs, [] {
            diskCache().saveScheduled = false;
            saveDiskCache();
        });
    }
}

} // namespace

// Example: "globe", 14, opaque white, ratio 2 gives "globe|14|ffffffff|2". The colour keeps its
// alpha, so a half-transparent tint gets an entry of its own.
QString cacheKey(QStringView symbol, int pixelSize, const QColor& color, qreal devicePixelRatio) {
    return symbol.toString() + QLatin1Char('|') + QString::number(pixelSize) + QLatin1Char('|') +
           QString::number(color.rgba(), 16) + QLatin1Char('|') + QString::number(devicePixelRatio);
}

void useDiskCache(const QString& path) {
    DiskCache& disk = diskCache();
    // Starts from fresh state: images held so far and the stamp are dropped, and the new file is
    // read on the next lookup.
    disk = DiskCache{};
    disk.enabled = !path.isEmpty();
    disk.path = path;
}

void saveDiskCache() {
    DiskCache& disk = diskCache();
    if (!disk.enabled || !disk.dirty)
        return;
    // Cleared before the write, whatever the write's outcome.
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
    // Same keys as the disk file; when more than 512 pixmaps are held, the whole hash is emptied
    // before the next insert rather than evicting one.
    static QHash<QString, QPixmap> cache;
    const QString key = cacheKey(symbol, pixelSize, color, devicePixelRatio);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // A stored image was drawn at this key's ratio, so only the ratio is set again on the pixmap.
    if (const QImage* stored = fromDisk(key)) {
        QPixmap result = QPixmap::fromImage(*stored);
        result.setDevicePixelRatio(devicePixelRatio);
        if (cache.size() > 512)
            cache.clear();
        cache.insert(key, result);
        return result;
    }
    // Example: 14 logical pixels at ratio 1.5 gives 21, and at 1.25 gives ceil(17.5) = 18; a zero
    // or negative size still yields one pixel.
    const int side = std::max(1, static_cast<int>(std::ceil(pixelSize * devicePixelRatio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Transparent to start, so an unknown name, or a theme row whose SVG is missing, gives a blank
    // pixmap of the right size.
    image.fill(Qt::transparent);
    const QRectF box(0, 0, side, side);
    const Entry* entry = find(symbol);
    // Only theme rows have an icon name, and only those have no drawing, so a theme row whose file
    // is missing or unreadable takes neither branch below.
    const QString file = entry && !entry->themeIcon.isEmpty() ? themeFileOf(entry->themeIcon) : QString();
    if (QSvgRenderer* svg = file.isEmpty() ? nullptr : renderer(file)) {
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            svg->render(&p, box);
        }
        liftFaintIcon(image);
        // Symbolic icons are one colour: keep the drawing's coverage, in the requested colour.
        QPainter p(&image);
        // SourceIn keeps each pixel's coverage and replaces its colour with the fill colour, so
        // the final image holds only the requested tint.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(box, color);
    } else if (entry && entry->draw) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the drawings' 16-unit grid onto the image: for side 21 the factor is 1.3125.
        p.scale(side / 16.0, side / 16.0);
        p.setBrush(color);
        entry->draw(p);
    }
    // An unknown name stays empty, and off the disk.
    if (entry)
        keepOnDisk(key, image);
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, result);
    return result;
}

void paint(QPainter& painter, QStringView symbol, const QRectF& rect, const QColor& color) {
    // The square's side is the shorter side of rect.
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // The device scale of the painter's target, so the pixmap is rendered in device pixels and
    // looks sharp there.
    const qreal scale = VazeGlassPainter::deviceScale(painter);
    const int size = static_cast<int>(std::lround(side));
    // Example: a 30 by 20 rect at the origin gives size 20 and centre (15, 10), so the target is
    // (5, 0, 20, 20).
    const QRectF target(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0, size, size);
    painter.drawPixmap(target.topLeft(), pixmap(symbol, size, color, scale));
}

} // namespace VevoZov::VazeSymbols
