// The form background alone and on a real (offscreen) window: gradients,
// hatched brushes and textures, and one sheet showing every style.
#include "form_fixture.h"

#include "components/form_background.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

QColor pixel(const QImage &image, int x, int y) {
    return image.pixelColor(x, y);
}

} // namespace

// ---------------------------------------------------------------- painting

TEST(FormBackgroundPaint, GradientsBrushesAndTextures) {
    TKorvel_FormBackground b;
    QImage image(64, 64, QImage::Format_RGB32);
    // Fills the image with magenta first, so a pixel that Paint left alone can be told from a
    // painted one. The result is Paint's own answer: true when it drew a background.
    auto paint = [&] {
        image.fill(Qt::magenta);
        QPainter p(&image);
        return b.Paint(p, 64, 64, QColor(10, 20, 30));
    };
    EXPECT_FALSE(paint()); // normal: the window paints itself
    EXPECT_EQ(pixel(image, 5, 5), QColor(Qt::magenta));

    b.SetBackgroundStyle(bGradient);
    b.Gradient().SetBeginColor(Qt::black);
    b.Gradient().SetEndColor(Qt::white);
    b.Gradient().SetColorCount(300); // ignored
    b.Gradient().SetColorCount(1);   // ignored
    // Both refused values leave the 32 it started with. The calls that follow show 2 and 255 being
    // taken.
    EXPECT_EQ(b.Gradient().ColorCount(), 32);
    b.Gradient().SetColorCount(2);
    EXPECT_EQ(b.Gradient().ColorCount(), 2);
    b.Gradient().SetColorCount(255);
    EXPECT_EQ(b.Gradient().ColorCount(), 255);
    b.Gradient().SetColorCount(32);
    EXPECT_TRUE(paint());
    EXPECT_EQ(pixel(image, 30, 0), QColor(1, 1, 1));
    EXPECT_EQ(pixel(image, 30, 63), QColor(255, 255, 255));
    // The style in force here runs from top to bottom: row 0 is darkest, row 63 lightest, and row
    // 20 must be darker than row 40.
    EXPECT_LT(pixel(image, 30, 20).red(), pixel(image, 30, 40).red());

    // Vertical changes along x instead, so the same two colours are now looked for in columns 0
    // and 63 of one row.
    b.Gradient().SetFillStyle(Vertical);
    paint();
    EXPECT_EQ(pixel(image, 0, 30), QColor(1, 1, 1));
    EXPECT_EQ(pixel(image, 63, 30), QColor(255, 255, 255));

    b.Gradient().SetFillStyle(RoundMiddle);
    paint();
    EXPECT_EQ(pixel(image, 0, 0), QColor(0, 0, 0)); // the first colour's fill
    // The end colour, white, sits in the centre. The limit of 240 leaves room for the last step
    // not being exactly 255.
    EXPECT_GT(pixel(image, 32, 32).red(), 240);

    // A colour in between: red in the middle of a horizontal run.
    b.Gradient().SetFillStyle(Horizontal);
    // The unreadable name must take no place in the run. Black, red and white put red at the
    // middle, row 31 of 64; a fourth stop would move it to about a third, near row 21.
    b.Gradient().SetColorsInBetween({"clRed", "not a colour"});
    paint();
    // (A channel that comes out 0 is drawn as 1.)
    EXPECT_EQ(pixel(image, 10, 31), QColor(255, 1, 1));
    EXPECT_EQ(pixel(image, 10, 0), QColor(1, 1, 1));

    // Hatches: the gaps white, or the window's colour.
    b.SetBackgroundStyle(bBrushFillUseCurrent);
    b.BrushFill().SetBrushColor(Qt::red);
    b.BrushFill().SetBrushStyle(Qt::HorPattern);
    paint();
    // Collecting one column over 16 rows catches lines and gaps wherever the pattern starts.
    // Comparing the whole set also shows that no magenta is left between them.
    QSet<QRgb> colours;
    for (int y = 0; y < 16; ++y)
        colours.insert(image.pixel(5, y));
    EXPECT_EQ(colours, (QSet<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::white).rgb()}));
    b.SetBackgroundStyle(bBrushFillFormColor);
    paint();
    colours.clear();
    for (int y = 0; y < 16; ++y)
        colours.insert(image.pixel(5, y));
    // The gaps now take the colour handed to Paint as its last argument, 10, 20, 30.
    EXPECT_EQ(colours, (QSet<QRgb>{QColor(Qt::red).rgb(), QColor(10, 20, 30).rgb()}));
    b.BrushFill().SetBrushStyle(Qt::SolidPattern);
    paint();
    EXPECT_EQ(pixel(image, 40, 40), QColor(Qt::red));

    // Texture: nothing without a picture.
    b.SetBackgroundStyle(bTexture);
    EXPECT_FALSE(paint());
    // Green marks the top left corner of the tile and yellow the bottom right one, so single
    // pixels tell where a copy begins and ends.
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixelColor(0, 0, Qt::green);
    tile.setPixelColor(9, 9, Qt::yellow);
    b.Texture().SetImage(tile);
    EXPECT_TRUE(paint());
    // Copies start at multiples of 10 in both directions. Those at 60 have only 4 of their 10
    // pixels inside the 64 wide image and must still be drawn.
    for (const QPoint &p :
         {QPoint(0, 0), QPoint(10, 0), QPoint(60, 0), QPoint(0, 60), QPoint(30, 50)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), QColor(Qt::green)) << p.x() << "," << p.y();
    b.Texture().SetImageStyle(isCenter);
    paint();
    // The picture starts at (64 - 10) / 2 = 27 and its last pixel is at 27 + 9 = 36.
    EXPECT_EQ(pixel(image, 27, 27), QColor(Qt::green));
    EXPECT_EQ(pixel(image, 36, 36), QColor(Qt::yellow));
    EXPECT_EQ(pixel(image, 5, 5), QColor(Qt::magenta)); // only the picture is painted
    b.Texture().SetImageStyle(isStretched);
    b.Texture().SetTransparentColor(QColor(Qt::blue));
    b.Texture().SetTransparentBackground(QColor(Qt::cyan));
    paint();
    // Stretched from 10 to 64, each tile pixel covers 6.4 image pixels. 32 falls in tile pixel 5,
    // which is blue and so replaced by cyan; 1 falls in pixel 0 and 62 in pixel 9, the two marked
    // corners.
    EXPECT_EQ(pixel(image, 32, 32), QColor(Qt::cyan));
    EXPECT_EQ(pixel(image, 1, 1), QColor(Qt::green));
    EXPECT_EQ(pixel(image, 62, 62), QColor(Qt::yellow));
}

TEST(FormBackgroundPaint, TheWindowShowsItsBackgroundAndRepaintsOnChange) {
    FormFixture f;
    f.settings->Loaded();
    int changes = 0;
    f.settings->Background().OnChanged = [&] { ++changes; };
    f.settings->Background().SetBackgroundStyle(bBrushFillUseCurrent);
    f.settings->Background().BrushFill().SetBrushColor(QColor(0, 128, 0));
    // One notice for the style and one for the brush colour, which is changed through the nested
    // object and must still reach the owner's callback.
    EXPECT_EQ(changes, 2);
    f.window->show();
    const QImage shot = f.window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(0, 128, 0));
}

// Setups and titles grow side by side and are matched by index, so each new style needs an entry
// in both. The setups run later, each on a background and an image of its own, and the resulting
// tiles are compared pair by pair.
TEST(FormBackgroundPaint, TheStyleSheetForTheNotes) {
    // Every style on one sheet; written out when VEXO_SHEET_OUT names a file.
    const int tile = 112, gap = 8, columns = 6;
    QList<std::function<void(TKorvel_FormBackground &)>> setups;
    QStringList titles;
    // Listed in the order of the fill style values, as the index is cast to the style.
    // kFillStyleCount must not go beyond these 13 names.
    const char *names[] = {
        "Circle",       "Horizontal",        "Vertical",           "LeftBottom",  "RoundMiddle",
        "SquareMiddle", "Spectral",          "DoppelFlash",        "Singleflash", "MiddleHBar",
        "MiddleVBar",   "VerticalDoppelBar", "HorizontalDoppelBar"};
    for (int s = 0; s < kFillStyleCount; ++s) {
        titles << names[s];
        // s is captured by value because the function runs after this loop has ended.
        setups << [s](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bGradient);
            b.Gradient().SetBeginColor(QColor(0, 32, 96));
            b.Gradient().SetEndColor(QColor(255, 220, 120));
            b.Gradient().SetFillStyle(TKorvel_FormFillStyle(s));
        };
    }
    titles << "3 colours";
    setups << [](TKorvel_FormBackground &b) {
        b.SetBackgroundStyle(bGradient);
        b.Gradient().SetBeginColor(Qt::black);
        b.Gradient().SetEndColor(Qt::white);
        b.Gradient().SetColorsInBetween({"clRed"});
        b.Gradient().SetFillStyle(Vertical);
    };
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 60));
    // A white diagonal makes the picture's place and scale visible. The remainder keeps it within
    // 16 rows: columns 16 to 23 start again at row 0.
    for (int x = 0; x < 24; ++x)
        picture.setPixelColor(x, x % 16, Qt::white);
    for (int st = 0; st < 3; ++st) {
        titles << QStringList{"tile", "centre", "stretch"}[st];
        setups << [picture, st](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bTexture);
            b.Texture().SetImage(picture);
            b.Texture().SetImageStyle(TKorvel_FormImageStyle(st));
        };
    }
    const Qt::BrushStyle brushes[] = {Qt::SolidPattern,    Qt::HorPattern,   Qt::VerPattern,
                                      Qt::FDiagPattern,    Qt::BDiagPattern, Qt::CrossPattern,
                                      Qt::DiagCrossPattern};
    const char *brushNames[] = {"solid",      "horizontal", "vertical",      "diagonal \\",
                                "diagonal /", "cross",      "diagonal cross"};
    // The 7 has to match the length of both arrays above.
    for (int i = 0; i < 7; ++i) {
        const Qt::BrushStyle bs = brushes[i];
        titles << QStringLiteral("brush: ") + brushNames[i];
        setups << [bs](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bBrushFillUseCurrent);
            b.BrushFill().SetBrushColor(QColor(30, 90, 200));
            b.BrushFill().SetBrushStyle(bs);
        };
    }
    // Division rounded up, so a last row that is not full still counts: 24 setups give (24 + 5) /
    // 6 = 4 rows.
    const int rows = (int(setups.size()) + columns - 1) / columns;
    // The extra 14 pixels in each row hold the title under the tile.
    QImage sheet(columns * (tile + gap) + gap, rows * (tile + gap + 14) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QList<QImage> tiles;
    for (int i = 0; i < setups.size(); ++i) {
        // A new background for each tile keeps settings of one style from carrying over to the
        // next.
        TKorvel_FormBackground b;
        setups[i](b);
        QImage one(tile, tile, QImage::Format_RGB32);
        one.fill(QColor(236, 236, 236));
        QPainter tp(&one);
        EXPECT_TRUE(b.Paint(tp, tile, tile, QColor(236, 236, 236))) << titles[i].toStdString();
        // Painting ends before the image is copied into the list and onto the sheet.
        tp.end();
        tiles << one;
        // Index 7 is column 1 of row 1: x = 8 + 120 = 128 and y = 8 + 134 = 142.
        const int x = gap + (i % columns) * (tile + gap);
        const int y = gap + (i / columns) * (tile + gap + 14);
        p.drawImage(x, y, one);
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.drawText(QRect(x, y + tile, tile, 14), Qt::AlignCenter, titles[i]);
    }
    p.end();
    // Every style draws something of its own.
    for (int i = 0; i < tiles.size(); ++i)
        for (int j = i + 1; j < tiles.size(); ++j)
            EXPECT_NE(tiles[i], tiles[j])
                << titles[i].toStdString() << " = " << titles[j].toStdString();
    // Without the variable the string is empty and nothing is written; the checks above run either
    // way.
    const QString out = qEnvironmentVariable("VEXO_SHEET_OUT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(sheet.save(out));
    }
}
