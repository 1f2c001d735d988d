#include "ui/channel_line_delegate.h"

#include "ui/channel_line_model.h"
#include "ui/line_logos.h"

ChannelLineDelegate::ChannelLineDelegate(LineLogos *logos, QObject *parent)
    : QStyledItemDelegate(parent), logos_(logos) {}

QString ChannelLineDelegate::shownText(const QModelIndex &index) {
    QString text;
    // A sign of its own, not a colour: it reads in every skin, and a
    // screen reader says it in words (the line's description).
    if (index.data(LineRole::Playing).toBool())
        text += QStringLiteral("\u25B6 ");
    const QString mark = index.data(LineRole::Mark).toString();
    if (!mark.isEmpty())
        text += mark + QLatin1Char(' ');
    text += index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(LineRole::Detail).toString();
    if (!detail.isEmpty())
        text += QStringLiteral("  \u00B7  ") + detail;
    return text;
}

void ChannelLineDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
    const QString logo = index.data(LineRole::Logo).toString();
    if (logos_ && (logoColumn_ || !logo.isEmpty())) {
        option->icon = logos_->icon(logo);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(LineLogos::kSide, LineLogos::kSide);
    }
}

QSize ChannelLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(qMin(size.width(), 1));
    return size;
}
