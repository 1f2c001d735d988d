#include "ui/eliding_button.h"

#include "ui/language.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Watches a row of eliding buttons and makes them compact while the row is
// narrower than their captions with the usual padding.
class CompactRow : public QObject {
public:
    explicit CompactRow(QWidget *row) : QObject(row), row_(row) { row->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == row_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
             event->type() == QEvent::Show))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        const QList<ElidingButton *> buttons =
            row_->findChildren<ElidingButton *>(QString(), Qt::FindDirectChildrenOnly);
        int needed = 0;
        int shown = 0;
        for (const ElidingButton *b : buttons) {
            if (b->isHidden())
                continue;
            needed += b->normalWidthHint();
            ++shown;
        }
        if (const QLayout *layout = row_->layout()) {
            const QMargins m = layout->contentsMargins();
            needed += m.left() + m.right() + std::max(0, shown - 1) * layout->spacing();
        }
        const bool compact = row_->width() < needed;
        if (compact == compact_)
            return;
        compact_ = compact;
        for (ElidingButton *b : buttons)
            b->setCompact(compact);
    }

    QWidget *row_;
    bool compact_ = false;
};

} // namespace

void ElidingButton::compactRow(QWidget *row) {
    new CompactRow(row);
}

void ElidingButton::setCompact(bool on) {
    if (on == compact_)
        return;
    if (on)
        normalWidth_ = sizeHint().width();
    compact_ = on;
    // The button's own rule wins over the skin's padding and keeps the rest
    // of the skin's look.
    setStyleSheet(on ? QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; }")
                     : QString());
    updateGeometry();
}

ElidingButton::ElidingButton(QWidget *parent) : QPushButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void ElidingButton::setCaptionKeys(const QStringList &keys) {
    captionKeys_ = keys;
    updateGeometry();
}

QSize ElidingButton::sizeFor(const QString &caption) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = caption;
    return style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                     option.fontMetrics.size(Qt::TextShowMnemonic, option.text),
                                     this);
}

QSize ElidingButton::sizeHint() const {
    QSize hint = captionSizeHint();
    for (const QString &key : captionKeys_)
        hint = hint.expandedTo(sizeFor(Translate(key)));
    return hint;
}

int ElidingButton::chromeWidth() const {
    // What the button's frame and padding take off its width when it is
    // drawn (less than its size hint adds around a whole caption).
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 400, std::max(height(), 20));
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return option.rect.width() - contents.width() + 2 * kInnerMargin;
}

ElidingButton::Short ElidingButton::shortest() const {
    // The shortest beginning of the caption that no other button of the row
    // starts with; where that runs past the first word (captions that begin
    // alike, "Show List" and "Show Chat"), the last word when no other
    // caption ends with it. Short, the row's captions still read apart.
    const QString own = text();
    QStringList others;
    if (parentWidget()) {
        for (const ElidingButton *b :
             parentWidget()->findChildren<ElidingButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b != this && !b->isHidden())
                others << b->text();
    }
    const auto sharedBy = [&](const QString &part, bool beginning) {
        return std::any_of(others.cbegin(), others.cend(), [&](const QString &o) {
            return beginning ? o.startsWith(part, Qt::CaseInsensitive)
                             : o.endsWith(part, Qt::CaseInsensitive);
        });
    };
    QString beginning = own;
    for (int n = 1; n < own.size(); ++n) {
        const QString part = own.left(n);
        if (!part.endsWith(QLatin1Char(' ')) && !sharedBy(part, true)) {
            beginning = part;
            break;
        }
    }
    const int space = own.lastIndexOf(QLatin1Char(' '));
    if (space > 0 && beginning.contains(QLatin1Char(' '))) {
        const QString lastWord = own.mid(space + 1);
        if (!lastWord.isEmpty() && !sharedBy(lastWord, false))
            return {lastWord, false};
    }
    return {beginning, true};
}

QSize ElidingButton::minimumSizeHint() const {
    // Room for the part that tells it from the row's other buttons, and an
    // ellipsis; never more than the whole caption needs.
    const Short part = shortest();
    const QString shown = part.text == text() ? part.text
                          : part.atStart      ? part.text + QChar(0x2026)
                                              : QChar(0x2026) + part.text;
    // (A pixel over what it measures: eliding rounds the other way.)
    const int width = fontMetrics().horizontalAdvance(shown) + chromeWidth() + 1;
    return QSize(std::min(width, captionSizeHint().width()), captionSizeHint().height());
}

int ElidingButton::captionRoom() const {
    return width() - chromeWidth();
}

bool ElidingButton::elided() const {
    return width() < captionSizeHint().width() &&
           fontMetrics().horizontalAdvance(text()) > captionRoom();
}

void ElidingButton::paintEvent(QPaintEvent *event) {
    if (!elided()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownCaption();
    painter.drawControl(QStyle::CE_PushButton, option);
}

QString ElidingButton::shownCaption() const {
    if (!elided())
        return text();
    return fontMetrics().elidedText(text(), shortest().atStart ? Qt::ElideRight : Qt::ElideLeft,
                                    qMax(0, captionRoom()));
}

bool ElidingButton::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(event);
}
