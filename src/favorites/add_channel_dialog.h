#pragma once

#include "ui/language_window.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TKorvel_IniCtrl;
struct MainState;

// The add / edit channel dialog. Adding takes the channel name from a pasted
// channel address; editing changes the name, description and category of
// the favorite selected in the main list.
class TVexo_AddChannel : public QDialog, public ComponentOwner {
    Q_OBJECT
public:
    // `selectedRow` is the main list's selected line (-1 for none);
    // `justinDomain` recognises channel addresses, `justinSiteBase` makes
    // the example shown.
    TVexo_AddChannel(TKorvel_IniCtrl &favorites, const MainState &state, int selectedRow,
                     const QString &justinDomain, const QString &justinSiteBase,
                     QWidget *parent = nullptr);

    const QList<QObject *> &components() const override { return components_; }

    // Set by the opener before the dialog is shown.
    bool EditMode = false;
    // The section being edited; one for the whole run, kept between dialogs.
    static QString EditedChannel;

    void FormShow();
    void add();
    void saveChanges();
    void cancel();

    // How messages are shown; a message box unless replaced.
    void setMessage(std::function<void(const QString &)> message) { message_ = std::move(message); }

    QLabel *idLabel = nullptr;
    QLineEdit *idField = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLineEdit *descriptionField = nullptr;
    QLabel *categoryLabel = nullptr;
    QComboBox *categoryChoice = nullptr;
    QLabel *addressLabel = nullptr;
    QLineEdit *addressField = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QFrame *fieldsFrame = nullptr;

signals:
    // A channel was written in add mode: the favorites view is to be shown
    // anew.
    void channelAdded(const QString &name);
    // A favorite was changed in edit mode: the favorites are to be reloaded.
    void channelEdited();

protected:
    void showEvent(QShowEvent *event) override;

private:
    template <typename T> T *make(const QString &name, QWidget *parent = nullptr);

    TKorvel_IniCtrl &favorites_;
    const MainState &state_;
    int selectedRow_;
    QString justinDomain_;
    QString justinSiteBase_; // the example address and the field's hint name it
    QList<QObject *> components_;
    std::function<void(const QString &)> message_;
};
