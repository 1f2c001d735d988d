#include "components/form_logic.h"

#include "components/korvel_datasave.h"
#include "core/errors.h"
#include "core/log.h"

#include <QHash>

#include <algorithm>
#include <cmath>

// A field added to FrameStyle must be added here as well, or two styles that differ in it compare
// as equal.
bool FrameStyle::operator==(const FrameStyle &o) const {
    return border == o.border && dlgFrame == o.dlgFrame && thickFrame == o.thickFrame &&
           minimizeBox == o.minimizeBox && maximizeBox == o.maximizeBox && sysMenu == o.sysMenu &&
           appWindow == o.appWindow && clientEdge == o.clientEdge && modalFrame == o.modalFrame &&
           staticEdge == o.staticEdge && toolWindow == o.toolWindow &&
           contextHelp == o.contextHelp && transparent == o.transparent &&
           acceptFiles == o.acceptFiles;
}

FrameStyle FrameStyleFromProperties(TKorvel_FormPropertySet set, bool embedded) {
    FrameStyle f;
    auto has = [set](quint16 bit) { return (set & bit) != 0; };
    // In this order: a caption sets or clears both of its bits, then the
    // border and the dialog frame set or clear their own.
    f.border = f.dlgFrame = has(wsCaption);
    f.border = has(wsBorder);
    f.dlgFrame = has(wsDlgFrame);
    f.minimizeBox = has(wsMinimizeBox);
    f.maximizeBox = has(wsMaximizeBox);
    f.sysMenu = has(wsSysMenu);
    f.thickFrame = has(wsThickframe);
    // Has to follow the dialog-frame line above, which would otherwise set the field again.
    if (embedded)
        f.dlgFrame = false;
    f.appWindow = has(wsexAppWindow);
    f.clientEdge = has(wsexClientEdge);
    f.modalFrame = has(wsexDlgModalFrame);
    f.staticEdge = has(wsexStaticEdge);
    f.toolWindow = has(wsexToolwindow);
    f.contextHelp = has(wsexContextHelp);
    f.transparent = has(wsexTransparent);
    f.acceptFiles = has(wsexAcceptFiles);
    return f;
}

// Not an exact inverse of FrameStyleFromProperties: wsCaption is put in when either border or
// dlgFrame is set, so a set holding just wsBorder comes back with wsCaption as well.
TKorvel_FormPropertySet PropertiesFromFrameStyle(const FrameStyle &f) {
    TKorvel_FormPropertySet set = 0;
    auto put = [&set](bool on, quint16 bit) {
        if (on)
            set |= bit;
    };
    put(f.dlgFrame, wsDlgFrame);
    put(f.thickFrame, wsThickframe);
    put(f.border, wsBorder);
    put(f.border || f.dlgFrame, wsCaption);
    put(f.minimizeBox, wsMinimizeBox);
    put(f.maximizeBox, wsMaximizeBox);
    put(f.sysMenu, wsSysMenu);
    put(f.appWindow, wsexAppWindow);
    put(f.clientEdge, wsexClientEdge);
    put(f.modalFrame, wsexDlgModalFrame);
    put(f.staticEdge, wsexStaticEdge);
    put(f.toolWindow, wsexToolwindow);
    put(f.contextHelp, wsexContextHelp);
    put(f.transparent, wsexTransparent);
    put(f.acceptFiles, wsexAcceptFiles);
    return set;
}

SizeLimits CombineLimits(const SizeLimits &own, const SizeLimits &extra) {
    auto larger = [](int a, int b) { return std::max(std::max(a, 0), std::max(b, 0)); };
    // Zero or less means no maximum, so it must not win the comparison: 800 with 0 gives 800,
    // while 800 with 600 gives 600.
    auto smaller = [](int a, int b) {
        if (a <= 0)
            return std::max(b, 0);
        if (b <= 0)
            return a;
        return std::min(a, b);
    };
    SizeLimits out;
    out.minWidth = larger(own.minWidth, extra.minWidth);
    out.minHeight = larger(own.minHeight, extra.minHeight);
    out.maxWidth = smaller(own.maxWidth, extra.maxWidth);
    out.maxHeight = smaller(own.maxHeight, extra.maxHeight);
    // The minimum wins a conflict: a minimum of 700 with a maximum of 600 yields 700 for both. A
    // maximum of 0 stays unlimited.
    if (out.maxWidth > 0 && out.maxWidth < out.minWidth)
        out.maxWidth = out.minWidth;
    if (out.maxHeight > 0 && out.maxHeight < out.minHeight)
        out.maxHeight = out.minHeight;
    return out;
}

SysCommand SysCommandOf(int value) {
    // The low four bits are not part of the command, as Windows uses them internally. 61458, for
    // example, is masked to 61456 and gives Move.
    switch (value & ~0xF) {
    case 61440:
        return SysCommand::Size;
    case 61456:
        return SysCommand::Move;
    case 61472:
        return SysCommand::Minimize;
    case 61488:
        return SysCommand::Maximize;
    case 61504:
        return SysCommand::NextWindow;
    case 61520:
        return SysCommand::PrevWindow;
    case 61536:
        return SysCommand::Close;
    case 61728:
        return SysCommand::Restore;
    case 61744:
        return SysCommand::Tasklist;
    case 61760:
        return SysCommand::ScreenSave;
    case 61776:
        return SysCommand::Hotkey;
    case 61792:
        return SysCommand::Default;
    case 61808:
        return SysCommand::MonitorPower;
    case 61824:
        return SysCommand::ContextHelp;
    default:
        return SysCommand::Other;
    }
}

QStringList DroppedFileList(const QStringList &files) {
    // Paths go on as they are: on this system their letter case names
    // another file, and they may be longer than 255 characters.
    return files;
}

// ---------------------------------------------------------------- placement

QString SavePlacement(TKorvel_DataSave &store, const QString &storeKey, const QString &prefix,
                      const PlacementFlags &flags, const Placement &current) {
    try {
        if (!flags.state || current.state == 2) {
            if (flags.size) {
                store.WriteInteger(prefix + QStringLiteral("_Width"), current.width);
                store.WriteInteger(prefix + QStringLiteral("_Height"), current.height);
            }
            if (flags.location) {
                store.WriteInteger(prefix + QStringLiteral("_Top"), current.top);
                store.WriteInteger(prefix + QStringLiteral("_Left"), current.left);
            }
        }
        if (flags.visible)
            store.WriteBool(prefix + QStringLiteral("_Visible"), current.visible);
        if (flags.state)
            store.WriteInteger(prefix + QStringLiteral("_WindowState"), current.state);
        store.WriteString(storeKey, storeKey);
    } catch (const VexoError &e) {
        // The window closes either way; the rest of the save is skipped and
        // the log says why the next start will not find this placement.
        WriteLog(QStringLiteral("Err - SavePlacement failed: ") + e.message());
        return store.LastRefusal();
    }
    return QString();
}

bool PlacementMarkerPresent(TKorvel_DataSave &store, const QString &storeKey) {
    try {
        // A missing marker reads as the empty default, which an empty key would match; the
        // isEmpty() test rules that out. A failed read counts as no marker.
        return !storeKey.isEmpty() && store.ReadString(storeKey, QString()) == storeKey;
    } catch (const VexoError &e) {
        WriteLog(QStringLiteral("Err - RestorePlacement failed: ") + e.message());
        return false;
    }
}

Placement RestorePlacement(TKorvel_DataSave &store, const QString &prefix,
                           const PlacementFlags &flags, const Placement &current) {
    // Starts from the current placement, so whatever is not asked for, missing or unreadable keeps
    // its present value.
    Placement p = current;
    // Each value has its own try block, so one that fails does not stop the rest from being read.
    // The current value doubles as the default.
    auto readInt = [&](const char *suffix, int &value) {
        try {
            value = store.ReadInteger(prefix + QLatin1String(suffix), value);
        } catch (const VexoError &e) {
            // A value that cannot be read keeps the window's own.
            WriteLog(QStringLiteral("Err - RestorePlacement failed: ") + e.message());
        }
    };
    if (flags.size) {
        readInt("_Width", p.width);
        readInt("_Height", p.height);
    }
    if (flags.location) {
        readInt("_Top", p.top);
        readInt("_Left", p.left);
    }
    if (flags.visible) {
        try {
            p.visible = store.ReadBool(prefix + QStringLiteral("_Visible"), p.visible);
        } catch (const VexoError &e) {
            WriteLog(QStringLiteral("Err - RestorePlacement failed: ") + e.message());
        }
    }
    if (flags.state) {
        // Read into a local first, because a stored number outside 1 to 3 must not reach the
        // result; a stored 7 leaves the current state.
        int state = current.state;
        readInt("_WindowState", state);
        if (state >= 1 && state <= 3)
            p.state = state;
    }
    return p;
}

// Leaves the window alone if one screen shows at least grip pixels of it each way; otherwise it is
// moved, and shrunk if needed, onto the nearest screen. With a grip of 40, an 800-pixel-wide
// window at x 1900 on a screen 1920 wide shows only 20 pixels, so it moves to x 1120.
QRect BringOntoScreens(const QRect &window, const QList<QRect> &screens, int grip) {
    if (screens.isEmpty())
        return window;
    for (const QRect &s : screens) {
        const QRect seen = s.intersected(window);
        // A window smaller than the grip could never show that much, so its own size is the limit
        // and it has to be fully visible in that direction.
        if (seen.width() >= std::min(grip, window.width()) &&
            seen.height() >= std::min(grip, window.height()))
            return window;
    }
    // The screen whose area lies closest to the window's centre.
    const QPoint c = window.center();
    const QRect *nearest = &screens.first();
    // -1 means no screen has been measured yet.
    qint64 best = -1;
    for (const QRect &s : screens) {
        // The distance is 0 along an axis where the centre lies within the screen's range. The
        // 64-bit type leaves room for the squares.
        const qint64 dx =
            c.x() < s.left() ? s.left() - c.x() : (c.x() > s.right() ? c.x() - s.right() : 0);
        const qint64 dy =
            c.y() < s.top() ? s.top() - c.y() : (c.y() > s.bottom() ? c.y() - s.bottom() : 0);
        const qint64 d = dx * dx + dy * dy;
        // The strict comparison gives a tie to the screen listed first.
        if (best < 0 || d < best) {
            best = d;
            nearest = &s;
        }
    }
    QRect r = window;
    // Shrinking comes before moving: std::clamp needs its lower bound not to exceed the upper one,
    // which holds only once the window fits the screen. The + 1 below is there because
    // QRect::right() and bottom() lie inside the rectangle.
    r.setWidth(std::min(r.width(), nearest->width()));
    r.setHeight(std::min(r.height(), nearest->height()));
    r.moveLeft(std::clamp(r.left(), nearest->left(), nearest->right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), nearest->top(), nearest->bottom() + 1 - r.height()));
    return r;
}

// ---------------------------------------------------------------- colours

namespace {

// Red sits in the lowest byte, so 0x0000FF becomes red 255, green 0, blue 0.
Rgb fromBgr(quint32 v) {
    return Rgb{int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}

// Keys are lower case and have no "cl" prefix, the form ParseColorText brings a name into before
// looking it up.
const QHash<QString, quint32> &colorNames() {
    // $00BBGGRR, as colour numbers are written.
    static const QHash<QString, quint32> names = {
        {QStringLiteral("black"), 0x000000},   {QStringLiteral("maroon"), 0x000080},
        {QStringLiteral("green"), 0x008000},   {QStringLiteral("olive"), 0x008080},
        {QStringLiteral("navy"), 0x800000},    {QStringLiteral("purple"), 0x800080},
        {QStringLiteral("teal"), 0x808000},    {QStringLiteral("gray"), 0x808080},
        {QStringLiteral("grey"), 0x808080},    {QStringLiteral("silver"), 0xC0C0C0},
        {QStringLiteral("red"), 0x0000FF},     {QStringLiteral("lime"), 0x00FF00},
        {QStringLiteral("yellow"), 0x00FFFF},  {QStringLiteral("blue"), 0xFF0000},
        {QStringLiteral("fuchsia"), 0xFF00FF}, {QStringLiteral("aqua"), 0xFFFF00},
        {QStringLiteral("white"), 0xFFFFFF},   {QStringLiteral("moneygreen"), 0xC0DCC0},
        {QStringLiteral("skyblue"), 0xF0CAA6}, {QStringLiteral("cream"), 0xF0FBFF},
        {QStringLiteral("medgray"), 0xA4A0A0}, {QStringLiteral("ltgray"), 0xC0C0C0},
        {QStringLiteral("dkgray"), 0x808080},
    };
    return names;
}

} // namespace

// Takes #RRGGBB, $BBGGRR, a decimal number in the same byte order as the $ form, or a name with or
// without "cl". "#FF0000", "$0000FF", "255" and "clRed" all give the same red. Anything else gives
// no colour.
std::optional<Rgb> ParseColorText(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A # text of another length falls through, fails as a number and as a name, and so ends
    // without a colour.
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        const quint32 v = t.mid(1).toUInt(&ok, 16);
        if (ok)
            return Rgb{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
        return std::nullopt;
    }
    if (t.startsWith(QLatin1Char('$'))) {
        const quint32 v = t.mid(1).toUInt(&ok, 16);
        return ok && v <= 0xFFFFFF ? std::optional<Rgb>(fromBgr(v)) : std::nullopt;
    }
    // Once the text is a valid number the answer is final: a negative or too large one is refused
    // and not tried as a name.
    const qint64 number = t.toLongLong(&ok);
    if (ok)
        return number >= 0 && number <= 0xFFFFFF ? std::optional<Rgb>(fromBgr(quint32(number)))
                                                 : std::nullopt;
    QString name = t.toLower();
    if (name.startsWith(QLatin1String("cl")))
        name = name.mid(2);
    const auto it = colorNames().constFind(name);
    if (it == colorNames().constEnd())
        return std::nullopt;
    return fromBgr(*it);
}

// ---------------------------------------------------------------- gradients

namespace {

// Multiply, then divide, to the nearest integer (halves away from zero).
int mulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // Doubles keep the product from overflowing an int. 1 * 255 / 31 is 8.23 and gives 8; 1 * -5 /
    // 2 is -2.5 and gives -3.
    const double v = double(a) * double(b) / double(c);
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

int channel(int a, int b, int s, int count) {
    // Step 0 gives a and step count - 1 gives b. From 0 to 255 in 32 steps, step 1 is 8 and step
    // 31 is 255. A result of 0 is raised to 1, so black comes out as (1, 1, 1).
    const int v = a + mulDiv(s, b - a, count - 1);
    return v == 0 ? 1 : v;
}

} // namespace

Rgb GradientStepColor(const Rgb &c1, const Rgb &c2, int s, int count) {
    // Fewer than two steps would make the divisor count - 1 zero or negative; c1 is returned
    // unchanged, without raising 0 to 1.
    if (count < 2)
        return c1;
    return Rgb{channel(c1.r, c2.r, s, count), channel(c1.g, c2.g, s, count),
               channel(c1.b, c2.b, s, count)};
}

// Returns one fill in the first colour, then count steps for each pair of neighbouring colours.
// Three colours and 32 steps make 1 + 2 * 32 = 65 figures in a style with one figure per step.
// Unusable input gives an empty list.
QList<GradientFigure> GradientFigures(TKorvel_FormFillStyle style, const QList<Rgb> &colors,
                                      int count, int w, int h) {
    QList<GradientFigure> out;
    if (colors.size() < 2 || count < 2 || w <= 0 || h <= 0)
        return out;
    GradientFigure fill;
    fill.kind = GradientFigure::Fill;
    fill.rect = QRect(0, 0, w, h);
    fill.color = colors.first();
    out << fill;
    // A fill has a handful of colours and the figures are int pixel geometry.
    const int pairs = static_cast<int>(colors.size()) - 1;
    // Each pair gets an equal share of the width and height: 400 pixels and three colours make
    // shares of 200. The lower limit of 1 matters when there are more pairs than pixels.
    const int sw = std::max(1, w / pairs);
    const int sh = std::max(1, h / pairs);
    auto rect = [&out](int l, int t, int r, int b, const Rgb &c, GradientFigure::Kind kind) {
        GradientFigure f;
        f.kind = kind;
        // r and b are exclusive while QRect's corner points are inclusive, hence the - 1. Figures
        // that have shrunk to nothing are dropped.
        f.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
        f.color = c;
        if (f.rect.width() > 0 && f.rect.height() > 0)
            out << f;
    };
    auto line = [&out](QPoint a, QPoint b, int pen, const Rgb &c) {
        GradientFigure f;
        f.kind = GradientFigure::Line;
        f.from = a;
        f.to = b;
        f.pen = pen;
        f.color = c;
        out << f;
    };
    for (int k = 0; k < pairs; ++k) {
        const Rgb &c1 = colors.at(k);
        const Rgb &c2 = colors.at(k + 1);
        // Both offsets grow with k, so in styles that use both, the shares lie along the diagonal:
        // for three colours on 400 × 300 the second starts at (200, 150).
        const int ox = k * sw;
        const int oy = k * sh;
        for (int s = 0; s < count; ++s) {
            const Rgb c = GradientStepColor(c1, c2, s, count);
            const Rgb rc = GradientStepColor(c1, c2, count - 1 - s, count);
            // Positions along the share: from its start towards its end
            // (dx, dy) and towards its middle (mx, my).
            const int dx = mulDiv(s, sw, count);
            const int dy = mulDiv(s, sh, count);
            const int mx = mulDiv(s, sw / 2, count);
            const int my = mulDiv(s, sh / 2, count);
            switch (style) {
            case Horizontal:
                // Each band runs to the end of the share and the next one covers all but its top.
                // With a share 320 high and 32 steps, step 1 starts at row 10, leaving rows 0 to 9
                // of step 0 visible.
                rect(0, oy + dy, w, oy + sh, c, GradientFigure::Rect);
                break;
            case Vertical:
                rect(ox + dx, 0, ox + sw, h, c, GradientFigure::Rect);
                break;
            case LeftBottom:
                rect(ox + dx, oy + dy, w + 1, h + 1, c, GradientFigure::Rect);
                break;
            case RoundMiddle:
                // Shrinks evenly towards the middle of the share: at step 16 of 32 with a share
                // 200 wide, mx is 50 and the figure spans 50 to 150.
                rect(ox + mx, oy + my, ox + sw - mx, oy + sh - my, c, GradientFigure::Ellipse);
                break;
            case SquareMiddle:
                rect(ox + mx, oy + my, ox + sw - mx, oy + sh - my, c, GradientFigure::Rect);
                break;
            case Circle:
            case Spectral: {
                // Spectral takes the colour from the opposite end on odd steps: step 1 of 32 uses
                // the colour of step 30.
                const Rgb lc = style == Spectral && (s % 2 == 1) ? rc : c;
                // The pen grows with the distance between steps so that neighbouring lines
                // overlap: shares of 200 × 150 with 32 steps give 200 / 32 + 2 = 8.
                const int pen = std::max(2, std::max(sw, sh) / count + 2);
                // At step 0 the four lines lie on the two diagonals. Their ends then slide along
                // the edges, the first pair turning towards the vertical middle line and the
                // second pair towards the horizontal one.
                line({ox + mx, oy}, {ox + sw - mx, oy + sh}, pen, lc);
                line({ox + sw - mx, oy}, {ox + mx, oy + sh}, pen, lc);
                line({ox, oy + my}, {ox + sw, oy + sh - my}, pen, lc);
                line({ox, oy + sh - my}, {ox + sw, oy + my}, pen, lc);
                break;
            }
            case Singleflash:
                // Centred on the bottom-right corner, closing in on it.
                rect(ox + dx, oy + dy, ox + 2 * sw - dx, oy + 2 * sh - dy, c,
                     GradientFigure::Ellipse);
                break;
            case DoppelFlash:
                rect(ox + dx, oy + dy, ox + 2 * sw - dx, oy + 2 * sh - dy, c,
                     GradientFigure::Ellipse);
                // The second ellipse has the same size but is centred on the share's top-left
                // corner.
                rect(ox - sw + dx, oy - sh + dy, ox + sw - dx, oy + sh - dy, c,
                     GradientFigure::Ellipse);
                break;
            case MiddleHBar:
                rect(0, oy + my, w, oy + sh - my, c, GradientFigure::Rect);
                break;
            case MiddleVBar:
                rect(ox + mx, 0, ox + sw - mx, h, c, GradientFigure::Rect);
                break;
            case VerticalDoppelBar:
                for (int third = 0; third < 3; ++third) {
                    // Multiplying before dividing makes each third begin where the one before
                    // ends: a share of 200 is cut at 0, 66, 133 and 200. Each third then closes in
                    // on its own middle.
                    const int l = ox + third * sw / 3;
                    const int r = ox + (third + 1) * sw / 3;
                    const int m = mulDiv(s, (r - l) / 2, count);
                    rect(l + m, 0, r - m, h, c, GradientFigure::Rect);
                }
                break;
            case HorizontalDoppelBar:
                for (int third = 0; third < 3; ++third) {
                    const int t = oy + third * sh / 3;
                    const int b = oy + (third + 1) * sh / 3;
                    const int m = mulDiv(s, (b - t) / 2, count);
                    rect(0, t + m, w, b - m, c, GradientFigure::Rect);
                }
                break;
            }
        }
    }
    return out;
}

TextureTiling TileCount(int w, int h, int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    // The extra tile covers the remainder: 250 pixels with an image 100 wide need 3 columns. An
    // exact fit gets one tile beyond the edge.
    return {w / imageWidth + 1, h / imageHeight + 1};
}

QPoint CenteredImagePosition(int w, int h, int imageWidth, int imageHeight) {
    // An image larger than the area starts at 0 and not at a negative position, so its top-left
    // part is the one shown.
    return QPoint(w > imageWidth ? (w - imageWidth) / 2 : 0,
                  h > imageHeight ? (h - imageHeight) / 2 : 0);
}

// ---------------------------------------------------------------- caption buttons

QList<QRect> PlaceCaptionButtons(int windowWidth, const CaptionMetrics &m, const FrameStyle &style,
                                 const QList<int> &widths) {
    QList<QRect> out;
    const bool tool = style.toolWindow;
    // reserved is the width kept free at the right for the frame and the standard buttons.
    int reserved = m.frameWidth;
    int captionHeight = m.captionHeight;
    if (tool) {
        reserved = m.frameWidth + 2;
        if (style.sysMenu)
            reserved += m.smallButtonWidth + 2;
        captionHeight = m.smallCaptionHeight;
    } else if (style.sysMenu) {
        reserved += m.buttonWidth;
        // Either box reserves room for both. With a button width of 18 and no frame, that is 18 +
        // 34 = 52, against 34 for context help alone.
        if (style.minimizeBox || style.maximizeBox)
            reserved += 2 * m.buttonWidth - 2;
        else if (style.contextHelp)
            reserved += m.buttonWidth - 2;
    }
    int top = m.frameHeight + 2;
    if (style.staticEdge && !style.modalFrame) {
        --reserved;
        --top;
    }
    // With a caption height of 22 and no frame, top is 2 and bottom 20, so the buttons cover rows
    // 2 to 19.
    const int bottom = top + captionHeight - 4;
    int right = 0;
    int left = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const int width = std::max(0, widths.at(i));
        // The first button is set against the reserved area, the others go leftwards from it with
        // one free pixel between. In a window 400 wide with nothing reserved and a button width of
        // 18, a first width of 42 covers x 339 to 396; a second of 30 covers 290 to 337.
        if (i == 0) {
            right = windowWidth - reserved - 3;
            left = right - (tool ? m.smallButtonWidth : m.buttonWidth) + 2 - width;
        } else {
            right = left - 1;
            left = right - m.buttonWidth - width;
        }
        out << QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return out;
}

// ---------------------------------------------------------------- low memory

std::optional<int> LowMemoryRatio(const QByteArray &meminfo, int percent) {
    // -1 marks a value that was not found, which later leads to no result.
    qint64 total = -1;
    qint64 available = -1;
    for (const QByteArray &line : meminfo.split('\n')) {
        // simplified() squeezes the padding, so the number is always the second part. Both values
        // use the same unit, which cancels out in the ratio.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.at(0) == "MemTotal:")
            total = parts.at(1).toLongLong();
        else if (parts.at(0) == "MemAvailable:")
            available = parts.at(1).toLongLong();
    }
    // Memory counts as low only when the available share is strictly below percent; at exactly
    // that share there is no result.
    if (total <= 0 || available < 0 || available * 100 >= total * percent)
        return std::nullopt;
    // Scales the used share to 0 to 65535: with a total of 1000 and 50 available, 950 * 65535 /
    // 1000 gives 62258. The min keeps the used part from going negative.
    return int((total - std::min(available, total)) * 65535 / total);
}
