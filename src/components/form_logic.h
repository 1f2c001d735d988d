#pragma once

// The parts of the form settings component that need no window: the frame
// style set, size limits, system commands, dropped files, the placement
// store, screen fitting, colours, gradient figures, texture tiling and the
// caption buttons' placement. The window side (app_settings.*) applies them.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class TKorvel_DataSave;

// ---- frame style set (one bit per member, bit 0 first)
enum TKorvel_FormProperties : quint16 {
    dsgnPreview = 1 << 0,
    wsDlgFrame = 1 << 1,
    wsThickframe = 1 << 2,
    wsBorder = 1 << 3,
    wsCaption = 1 << 4,
    wsMinimizeBox = 1 << 5,
    wsMaximizeBox = 1 << 6,
    wsSysMenu = 1 << 7,
    wsexAppWindow = 1 << 8,
    wsexClientEdge = 1 << 9,
    wsexDlgModalFrame = 1 << 10,
    wsexStaticEdge = 1 << 11,
    wsexToolwindow = 1 << 12,
    wsexContextHelp = 1 << 13,
    wsexTransparent = 1 << 14,
    wsexAcceptFiles = 1 << 15,
};
using TKorvel_FormPropertySet = quint16;
constexpr TKorvel_FormPropertySet kDefaultFormProperties = 254;

// What a window frame has, after the members were applied in their order
// (caption first, so border, dialog frame and sizing border have the last
// word over the two bits a caption is made of).
struct FrameStyle {
    bool border = false;   // thin line (a caption needs this and dlgFrame)
    bool dlgFrame = false; // dialog frame
    bool thickFrame = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool sysMenu = false;
    bool appWindow = false;
    bool clientEdge = false;
    bool modalFrame = false;
    bool staticEdge = false;
    bool toolWindow = false;
    bool contextHelp = false;
    bool transparent = false;
    bool acceptFiles = false;

    bool hasCaption() const { return border && dlgFrame; }
    bool operator==(const FrameStyle &o) const;
};

// `embedded`: the window sits in a panel of another window (no dialog frame
// then).
FrameStyle FrameStyleFromProperties(TKorvel_FormPropertySet set, bool embedded);
// The set that describes a frame (a caption gives wsCaption).
TKorvel_FormPropertySet PropertiesFromFrameStyle(const FrameStyle &style);

// ---- size limits (0 = no limit)
struct SizeLimits {
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    bool operator==(const SizeLimits &o) const {
        return minWidth == o.minWidth && minHeight == o.minHeight && maxWidth == o.maxWidth &&
               maxHeight == o.maxHeight;
    }
};
// Both sets of limits hold: the larger minimum and the smaller maximum (a
// limit of 0 takes no part). A maximum below the minimum gives way to it.
SizeLimits CombineLimits(const SizeLimits &own, const SizeLimits &extra);

// ---- system commands
enum class SysCommand {
    Size,
    Move,
    Minimize,
    Maximize,
    NextWindow,
    PrevWindow,
    Close,
    Restore,
    Tasklist,
    ScreenSave,
    Hotkey,
    Default,
    MonitorPower,
    ContextHelp,
    Other,
};
// The event of a command value (its lowest four bits don't count).
SysCommand SysCommandOf(int value);

// ---- dropped files: the local paths, in order and unchanged.
QStringList DroppedFileList(const QStringList &files);

// ---- placement store
struct PlacementFlags {
    bool size = false;
    bool location = false;
    bool state = false;
    bool visible = false;
};
struct Placement {
    int width = 0;
    int height = 0;
    int top = 0;
    int left = 0;
    bool visible = false;
    int state = 2; // 1 minimised, 2 normal, 3 maximised
};
// `prefix` is the store key followed by the window's name. An error of the
// store ends the save and is logged; the caller goes on with the store's
// refusal of a write it tried (with its reason) to tell the user, empty when
// all was saved or the store was left alone on purpose (read-only).
QString SavePlacement(TKorvel_DataSave &store, const QString &storeKey, const QString &prefix,
                      const PlacementFlags &flags, const Placement &current);
bool PlacementMarkerPresent(TKorvel_DataSave &store, const QString &storeKey);
// Each value on its own, the current one as default; an error skips that
// value only and is logged. A state other than 1, 2 or 3 leaves the current one.
Placement RestorePlacement(TKorvel_DataSave &store, const QString &prefix,
                           const PlacementFlags &flags, const Placement &current);

// A window rectangle that shows on none of `screens` (less than `grip`
// pixels each way on every screen) is moved onto the nearest one, and made
// to fit it. Otherwise it is returned as it is.
QRect BringOntoScreens(const QRect &window, const QList<QRect> &screens, int grip = 40);

// ---- colours
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};
// A colour text: a colour name ("clRed", "clSkyBlue", ...; "Red" too), a
// number in the colour's own byte order ($00BBGGRR, or decimal), or
// "#RRGGBB". Nothing for anything else.
std::optional<Rgb> ParseColorText(const QString &text);

// ---- gradients
enum TKorvel_FormFillStyle {
    Circle,
    Horizontal,
    Vertical,
    LeftBottom,
    RoundMiddle,
    SquareMiddle,
    Spectral,
    DoppelFlash,
    Singleflash,
    MiddleHBar,
    MiddleVBar,
    VerticalDoppelBar,
    HorizontalDoppelBar,
};
constexpr int kFillStyleCount = 13;

// Step `s` of `count` from c1 to c2, each channel rounded to the nearest
// integer; a channel that comes out 0 is 1.
Rgb GradientStepColor(const Rgb &c1, const Rgb &c2, int s, int count);

struct GradientFigure {
    enum Kind { Fill, Rect, Ellipse, Line };
    Kind kind = Rect;
    QRect rect;      // Fill, Rect, Ellipse: the area
    QPoint from, to; // Line
    int pen = 1;     // Line width
    Rgb color;
};
// Everything to draw, in order, for a gradient over `colors` (at least two)
// on a w × h area.
QList<GradientFigure> GradientFigures(TKorvel_FormFillStyle style, const QList<Rgb> &colors,
                                      int count, int w, int h);

// ---- textures
struct TextureTiling {
    int columns = 0;
    int rows = 0;
};
TextureTiling TileCount(int w, int h, int imageWidth, int imageHeight);
QPoint CenteredImagePosition(int w, int h, int imageWidth, int imageHeight);

// ---- caption buttons
struct CaptionMetrics {
    int buttonWidth = 18;   // CB
    int captionHeight = 19; // CH
    int frameWidth = 4;
    int frameHeight = 4;
    int smallButtonWidth = 12;
    int smallCaptionHeight = 15;
};
// Rectangles (window coordinates) of the buttons with these widths, in
// collection order from right to left.
QList<QRect> PlaceCaptionButtons(int windowWidth, const CaptionMetrics &m, const FrameStyle &style,
                                 const QList<int> &widths);

// ---- low memory stand-in
// From /proc/meminfo text: a compacting ratio (0..65535, the share of
// memory in use) when the available memory is below `percent` of the total;
// nothing otherwise or when the text can't be read.
std::optional<int> LowMemoryRatio(const QByteArray &meminfo, int percent);
