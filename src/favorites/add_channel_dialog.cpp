#include "favorites/add_channel_dialog.h"

#include "components/korvel_inictrl.h"
#include "core/errors.h"
#include "core/main_state.h"
#include "core/product_name.h"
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

// Static, so a name outlives the dialog that set it. Edit mode clears it in FormShow before use;
// add mode neither reads nor changes it.
QString TVexo_AddChannel::EditedChannel;

// Creates a widget under the given parent, or under the dialog when none is given, and records it
// in components_, which components() hands out. A widget created without this helper is missing
// from that list.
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
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - Add new channel"));

    // The rows take the room their captions need in the language shown (at
    // least the classic 494 by 169), the example address whole.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    fieldsFrame = make<QFrame>(QStringLiteral("Bevel1"));
    fieldsFrame->setFrameShape(QFrame::Box);
    fieldsFrame->setFrameShadow(QFrame::Sunken);
    outer->addWidget(fieldsFrame);
    auto *grid = new QGridLayout(fieldsFrame);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);

    idLabel = make<QLabel>(QStringLiteral("Label2"), fieldsFrame);
    idLabel->setText(QStringLiteral("Channel ID :"));
    idField = make<QLineEdit>(QStringLiteral("Edit1"), fieldsFrame);
    idField->setMaxLength(110);

    descriptionLabel = make<QLabel>(QStringLiteral("Label6"), fieldsFrame);
    descriptionLabel->setText(QStringLiteral("Description :"));
    descriptionField = make<QLineEdit>(QStringLiteral("Edit2"), fieldsFrame);
    descriptionField->setMaxLength(250);

    categoryLabel = make<QLabel>(QStringLiteral("Label5"), fieldsFrame);
    categoryLabel->setText(QStringLiteral("Category :"));
    categoryChoice = make<QComboBox>(QStringLiteral("ComboBox2"), fieldsFrame);
    categoryChoice->setEditable(true);
    categoryChoice->setInsertPolicy(QComboBox::NoInsert);
    categoryChoice->lineEdit()->setMaxLength(60);
    categoryChoice->addItems(FavoriteCategoryItems());
    categoryChoice->setCurrentIndex(0);

    addressLabel = make<QLabel>(QStringLiteral("Label3"), fieldsFrame);
    addressLabel->setText(QStringLiteral("Justin.tv Channel URL :"));
    addressField = make<QLineEdit>(QStringLiteral("Edit3"), fieldsFrame);
    addressField->setMaxLength(250);
    int row = 0;
    for (const auto &[label, field] : {std::pair<QLabel *, QWidget *>{idLabel, idField},
                                       {descriptionLabel, descriptionField},
                                       {categoryLabel, categoryChoice},
                                       {addressLabel, addressField}}) {
        label->setBuddy(field);
        field->setMinimumWidth(305);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignVCenter);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton = make<QPushButton>(QStringLiteral("OKBut"));
    addButton->setText(QStringLiteral("Add channel"));
    saveButton = make<QPushButton>(QStringLiteral("SpeedButton2"));
    saveButton->setText(QStringLiteral("Save changes"));
    saveButton->hide();
    cancelButton = make<QPushButton>(QStringLiteral("SpeedButton1"));
    cancelButton->setText(QStringLiteral("Cancel"));
    for (QPushButton *b : {addButton, saveButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(86);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    // Enter in a field adds the channel (or saves the changes, see FormShow).
    addButton->setDefault(true);

    connect(addButton, &QPushButton::clicked, this, &TVexo_AddChannel::add);
    connect(saveButton, &QPushButton::clicked, this, &TVexo_AddChannel::saveChanges);
    connect(cancelButton, &QPushButton::clicked, this, &TVexo_AddChannel::cancel);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TVexo_AddChannel::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Running FormShow then would read the stored values again over what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TVexo_AddChannel::FormShow() {
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - ") +
                   Translate(QStringLiteral("Add new channel")));
    idLabel->setEnabled(false);
    idField->setEnabled(false);
    if (EditMode) {
        addButton->hide();
        addButton->setDefault(false);
        saveButton->show();
        saveButton->setDefault(true);
        setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - ") +
                       Translate(QStringLiteral("Editing channel")));
        // Without a record behind the line there is no section to edit; an
        // older name left here would make the save erase another favorite.
        EditedChannel.clear();
        if (selectedRow_ >= 0 && selectedRow_ < state_.JustinChannels.size())
            EditedChannel = state_.JustinChannels.at(selectedRow_).Name();
        idLabel->setEnabled(true);
        idField->setEnabled(true);
        // A name longer than the field would be cut, and saving would then
        // rename the favorite to a channel that does not exist.
        idField->setMaxLength(std::max(110, int(EditedChannel.size())));
        idField->setText(EditedChannel);
        if (!EditedChannel.isEmpty()) {
            descriptionField->setText(
                favorites_.ReadString(EditedChannel, QStringLiteral("Description"), QString()));
            categoryChoice->setEditText(
                favorites_.ReadString(EditedChannel, QStringLiteral("Category"), QString()));
        }
        addressLabel->setEnabled(false);
        addressField->setEnabled(false);
    }
    LoadLanguage(this, QStringLiteral("AddChannelWindow"), state_.CurrentLanguage);
    // The language files carry the label's first line only; the example
    // goes under it, in the language shown.
    addressLabel->setText(addressLabel->text().section(QLatin1Char('\n'), 0, 0) +
                          QLatin1Char('\n') + Translate(QStringLiteral("e.g.")) + QLatin1Char(' ') +
                          justinSiteBase_ + QStringLiteral("/vexo_channel"));
    addressField->setToolTip(Translate(QStringLiteral("The URL should have the folowing format:")) +
                             QLatin1Char(' ') + justinSiteBase_ + QStringLiteral("/channel_name"));
    // The category's text field is announced by its label too.
    QString category = categoryLabel->text();
    categoryChoice->lineEdit()->setAccessibleName(category.remove(QLatin1Char(':')).trimmed());
    setFixedSize(sizeHint().expandedTo(QSize(494, 169)));
}

void TVexo_AddChannel::add() {
    const ChannelAddress address = ChannelNameFromAddress(addressField->text(), justinDomain_);
    if (address.verdict == ChannelAddress::Verdict::NotAnAddress) {
        message_(Translate(
            QStringLiteral("Please verify that the Justin.tv channel URL is correctly entered.")));
        return;
    }
    if (descriptionField->text().trimmed().isEmpty()) {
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
    favorites_.Change({TKorvelIniChange::Write(address.name, QStringLiteral("Description"),
                                               descriptionField->text()),
                       TKorvelIniChange::Write(address.name, QStringLiteral("Category"),
                                               categoryChoice->currentText())});
    emit channelAdded(address.name);
    close();
}

void TVexo_AddChannel::saveChanges() {
    if (idField->text().trimmed().isEmpty()) {
        message_(Translate(QStringLiteral("Please enter a Channel ID.")));
        return;
    }
    const QString section = idField->text();
    // The old entry goes and the new one comes in one save: a refused save
    // leaves the favorite as it was, never erased without its new form.
    QList<TKorvelIniChange> changes;
    // An empty name would erase the section used last.
    if (!EditedChannel.isEmpty())
        changes << TKorvelIniChange::Erase(EditedChannel);
    changes << TKorvelIniChange::Write(section, QStringLiteral("Description"),
                                       descriptionField->text())
            << TKorvelIniChange::Write(section, QStringLiteral("Category"),
                                       categoryChoice->currentText());
    favorites_.Change(changes);
    emit channelEdited();
    close();
}

void TVexo_AddChannel::cancel() {
    close();
}
