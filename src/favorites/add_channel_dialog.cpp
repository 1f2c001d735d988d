#include "favorites/add_channel_dialog.h"

#include "components/korvel_inictrl.h"
#include "core/errors.h"
#include "core/main_state.h"
#include "favorites/favorites_store.h"
#include "ui/language.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

QString TVexo_AddChannel::EditedChannel;

namespace {
const char kTitle[] = "Tamsel Vexo Player - ";
} // namespace

template <typename T> T *TVexo_AddChannel::make(const QString &name, QWidget *parent) {
    auto *widget = new T(parent ? parent : this);
    widget->setObjectName(name);
    components_.append(widget);
    return widget;
}

TVexo_AddChannel::TVexo_AddChannel(TKorvel_IniCtrl &favorites, const MainState &state,
                                   int selectedRow, const QString &justinDomain,
                                   const QString &justinSiteBase, QWidget *parent)
    : QDialog(parent), favorites_(favorites), state_(state), selectedRow_(selectedRow),
      justinDomain_(justinDomain), justinSiteBase_(justinSiteBase),
      message_([this](const QString &text) {
          QMessageBox::information(this, QString(), text, QMessageBox::Ok);
      }) {
    setObjectName(QStringLiteral("Vexo_AddChannel"));
    // A fixed single-line border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QLatin1String(kTitle) + QStringLiteral("Add new channel"));

    // The rows take the room their captions need in the language shown (at
    // least the classic 494 by 169), the example address whole.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    Bevel1 = make<QFrame>(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    outer->addWidget(Bevel1);
    auto *grid = new QGridLayout(Bevel1);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);

    Label2 = make<QLabel>(QStringLiteral("Label2"), Bevel1);
    Label2->setText(QStringLiteral("Channel ID :"));
    Edit1 = make<QLineEdit>(QStringLiteral("Edit1"), Bevel1);
    Edit1->setMaxLength(110);

    Label6 = make<QLabel>(QStringLiteral("Label6"), Bevel1);
    Label6->setText(QStringLiteral("Description :"));
    Edit2 = make<QLineEdit>(QStringLiteral("Edit2"), Bevel1);
    Edit2->setMaxLength(250);

    Label5 = make<QLabel>(QStringLiteral("Label5"), Bevel1);
    Label5->setText(QStringLiteral("Category :"));
    ComboBox2 = make<QComboBox>(QStringLiteral("ComboBox2"), Bevel1);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->lineEdit()->setMaxLength(60);
    ComboBox2->addItems(FavoriteCategoryItems());
    ComboBox2->setCurrentIndex(0);

    Label3 = make<QLabel>(QStringLiteral("Label3"), Bevel1);
    Label3->setText(QStringLiteral("Justin.tv Channel URL :"));
    Edit3 = make<QLineEdit>(QStringLiteral("Edit3"), Bevel1);
    Edit3->setMaxLength(250);
    int row = 0;
    for (const auto &[label, field] : {std::pair<QLabel *, QWidget *>{Label2, Edit1},
                                       {Label6, Edit2},
                                       {Label5, ComboBox2},
                                       {Label3, Edit3}}) {
        label->setBuddy(field);
        field->setMinimumWidth(305);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignVCenter);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBut = make<QPushButton>(QStringLiteral("OKBut"));
    OKBut->setText(QStringLiteral("Add channel"));
    SpeedButton2 = make<QPushButton>(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Save changes"));
    SpeedButton2->hide();
    SpeedButton1 = make<QPushButton>(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Cancel"));
    for (QPushButton *b : {OKBut, SpeedButton2, SpeedButton1}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(86);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    // Enter in a field adds the channel (or saves the changes, see FormShow).
    OKBut->setDefault(true);

    connect(OKBut, &QPushButton::clicked, this, &TVexo_AddChannel::OKButClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TVexo_AddChannel::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TVexo_AddChannel::SpeedButton1Click);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TVexo_AddChannel::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TVexo_AddChannel::FormShow() {
    setWindowTitle(QLatin1String(kTitle) + Translate(QStringLiteral("Add new channel")));
    Label2->setEnabled(false);
    Edit1->setEnabled(false);
    if (EditMode) {
        OKBut->hide();
        OKBut->setDefault(false);
        SpeedButton2->show();
        SpeedButton2->setDefault(true);
        setWindowTitle(QLatin1String(kTitle) + Translate(QStringLiteral("Editing channel")));
        // Without a record behind the line there is no section to edit; an
        // older name left here would make the save erase another favorite.
        EditedChannel.clear();
        if (selectedRow_ >= 0 && selectedRow_ < state_.JustinChannels.size())
            EditedChannel = state_.JustinChannels.at(selectedRow_).Name();
        Label2->setEnabled(true);
        Edit1->setEnabled(true);
        // A name longer than the field would be cut, and saving would then
        // rename the favorite to a channel that does not exist.
        Edit1->setMaxLength(std::max(110, int(EditedChannel.size())));
        Edit1->setText(EditedChannel);
        if (!EditedChannel.isEmpty()) {
            Edit2->setText(
                favorites_.ReadString(EditedChannel, QStringLiteral("Description"), QString()));
            ComboBox2->setEditText(
                favorites_.ReadString(EditedChannel, QStringLiteral("Category"), QString()));
        }
        Label3->setEnabled(false);
        Edit3->setEnabled(false);
    }
    LoadLanguage(this, QStringLiteral("AddChannelWindow"), state_.CurrentLanguage);
    // The language files carry the label's first line only; the example
    // goes under it, in the language shown.
    Label3->setText(Label3->text().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') +
                    Translate(QStringLiteral("e.g.")) + QLatin1Char(' ') + justinSiteBase_ +
                    QStringLiteral("/vexo_channel"));
    Edit3->setToolTip(Translate(QStringLiteral("The URL should have the folowing format:")) +
                      QLatin1Char(' ') + justinSiteBase_ + QStringLiteral("/channel_name"));
    // The category's text field is announced by its label too.
    QString category = Label5->text();
    ComboBox2->lineEdit()->setAccessibleName(category.remove(QLatin1Char(':')).trimmed());
    setFixedSize(sizeHint().expandedTo(QSize(494, 169)));
}

void TVexo_AddChannel::OKButClick() {
    const ChannelAddress address = ChannelNameFromAddress(Edit3->text(), justinDomain_);
    if (address.verdict == ChannelAddress::Verdict::NotAnAddress) {
        message_(Translate(
            QStringLiteral("Please verify that the Justin.tv channel URL is correctly entered.")));
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        message_(
            Translate(QStringLiteral("Please enter a description for this Justin.tv channel.")));
        return;
    }
    if (address.verdict == ChannelAddress::Verdict::NoChannel) {
        message_(Translate(
            QStringLiteral("The Justin.tv channel URL must end with the channel's name.")));
        return;
    }
    // One save for the whole entry; a refused save raises "Unable to write
    // to ...: <reason>" to the application, and nothing of it is kept.
    favorites_.Change(
        {TKorvelIniChange::Write(address.name, QStringLiteral("Description"), Edit2->text()),
         TKorvelIniChange::Write(address.name, QStringLiteral("Category"),
                                 ComboBox2->currentText())});
    emit channelAdded(address.name);
    close();
}

void TVexo_AddChannel::SpeedButton2Click() {
    if (Edit1->text().trimmed().isEmpty()) {
        message_(Translate(QStringLiteral("Please enter a Channel ID.")));
        return;
    }
    const QString section = Edit1->text();
    // The old entry goes and the new one comes in one save: a refused save
    // leaves the favorite as it was, never erased without its new form.
    QList<TKorvelIniChange> changes;
    // An empty name would erase the section used last.
    if (!EditedChannel.isEmpty())
        changes << TKorvelIniChange::Erase(EditedChannel);
    changes << TKorvelIniChange::Write(section, QStringLiteral("Description"), Edit2->text())
            << TKorvelIniChange::Write(section, QStringLiteral("Category"),
                                       ComboBox2->currentText());
    favorites_.Change(changes);
    emit channelEdited();
    close();
}

void TVexo_AddChannel::SpeedButton1Click() {
    close();
}
