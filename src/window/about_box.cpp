#include "window/about_box.h"
#include "core/version.h"

#include "core/addresses.h"
#include "ui/app_icon.h"
#include "ui/language.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

QString TAboutBox::ReleaseNotes() {
    return QStringLiteral(
        "Version " VEXO_VERSION "\n"
        "- Search Justin.tv channels by name; play or keep any result.\n"
        "- Add and edit favorite channels by hand, from the list or from a search.\n"
        "- Seven skins, and the desktop's own look with \"No Skin\".\n"
        "- The window comes back where and as large as you left it.\n"
        "- Frame mode and fixed window sizes for watching in a corner of the screen.\n"
        "\n"
        "Version 4.20\n"
        "- Veetle channels beside Justin.tv, with an HD filter and three orders.\n"
        "- Top Channels preview pages for both services.\n"
        "\n"
        "Version 4.10\n"
        "- Chat beside the player, shown or hidden with Ctrl+Z.\n"
        "- Interface languages: English, German and Romanian.\n"
        "\n"
        "Version 4.00\n"
        "- The first version: live Justin.tv channels by category and language, played in "
        "the program's own window.\n");
}

TAboutBox::TAboutBox(const AddressTable &addresses, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(Translate(QStringLiteral("About ...")));
    // The close box goes with the title: a caption with no button at all is
    // told to X window managers in a form many ignore, and they then draw
    // minimise and maximise too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(324, 324);
    setWindowIcon(VexoAppIcon());

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));

    aboutText = new QTextBrowser;
    aboutText->setObjectName(QStringLiteral("About1"));
    aboutText->setOpenExternalLinks(true);
    const QString home = addresses.ProductHomeUrl().toHtmlEscaped();
    const QString forum = addresses.ForumUrl().toHtmlEscaped();
    aboutText->setHtml(
        QStringLiteral("<h3>Tamsel Vexo Player</h3><p>Version " VEXO_VERSION "</p>"
                       "<p>%4</p>"
                       "<p><a href=\"%1\">%5</a> &middot; <a href=\"%2\">%6</a></p>"
                       "<p><b>%7</b><br>Qt %3 (LGPL 3), with Qt WebEngine (Chromium, BSD-style "
                       "licences); simdjson (Apache 2.0); zlib (zlib licence).</p>")
            .arg(home, forum, QString::fromLatin1(qVersion()),
                 Translate(
                     QStringLiteral(
                         "Live Justin.tv and Veetle channels, with chat, favorites and search."))
                     .toHtmlEscaped(),
                 Translate(QStringLiteral("Product home")).toHtmlEscaped(),
                 Translate(QStringLiteral("Forum")).toHtmlEscaped(),
                 Translate(QStringLiteral("Licences")).toHtmlEscaped()));
    pages->addTab(aboutText, Translate(QStringLiteral("About")));

    history = new QPlainTextEdit;
    history->setObjectName(QStringLiteral("Memo2"));
    history->setReadOnly(true);
    history->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    history->setPlainText(ReleaseNotes());
    pages->addTab(history, Translate(QStringLiteral("Version History")));

    okButton = new QPushButton(Translate(QStringLiteral("&OK")), this);
    okButton->setObjectName(QStringLiteral("SpeedButton2"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(okButton, 0, Qt::AlignRight);
    pages->setCurrentIndex(0);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
