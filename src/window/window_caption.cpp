#include "window/window_caption.h"

#include "core/outside_text.h"
#include "core/product_name.h"
#include "ui/language.h"

#include <QWidget>

WindowCaption::WindowCaption(QWidget *window, QObject *parent) : QObject(parent), window_(window) {
    show(Shows::Nothing);
}

void WindowCaption::showNothing() {
    show(Shows::Nothing);
}

void WindowCaption::showJustinChannel(const QString &line, const QString &broadcaster) {
    show(Shows::JustinChannel, line, broadcaster);
}

void WindowCaption::showVeetleChannel(const QString &line) {
    show(Shows::VeetleChannel, line);
}

void WindowCaption::showTopChannels(bool veetle) {
    show(veetle ? Shows::VeetleTop : Shows::JustinTop);
}

void WindowCaption::showTroubleshooting() {
    show(Shows::Troubleshooting);
}

void WindowCaption::retranslate() {
    window_->setWindowTitle(text());
}

void WindowCaption::show(Shows shows, const QString &line, const QString &broadcaster) {
    shows_ = shows;
    line_ = line;
    broadcaster_ = broadcaster;
    window_->setWindowTitle(text());
}

QString WindowCaption::text() const {
    const QString name = QLatin1String(kProductName);
    const QString dash = QStringLiteral(" - ");
    // Titles from lists and pages go onto the desktop: they may neither
    // break the caption into lines nor turn it around.
    switch (shows_) {
    case Shows::Nothing:
        break;
    case Shows::JustinChannel:
        return name + dash + Translate(QStringLiteral("Watching")) + QStringLiteral(" \"") +
               TextForDesktop(line_) + QStringLiteral("\" ") +
               Translate(QStringLiteral("broadcasted by")) + QLatin1Char(' ') +
               TextForDesktop(broadcaster_);
    case Shows::VeetleChannel:
        return name + dash + Translate(QStringLiteral("Watching")) + QStringLiteral(" \"") +
               TextForDesktop(line_) + QStringLiteral("\" ") +
               Translate(QStringLiteral("from Veetle"));
    case Shows::JustinTop:
        return name + QStringLiteral(" - Justin.tv ") + Translate(QStringLiteral("Top Channels"));
    case Shows::VeetleTop:
        return name + QStringLiteral(" - Veetle ") + Translate(QStringLiteral("Top Channels"));
    case Shows::Troubleshooting:
        return name + dash + Translate(QStringLiteral("Troubleshooting"));
    }
    return name;
}
