#pragma once

#include <QList>
#include <QString>

// One Justin.tv channel. The texts have fixed capacities (in characters);
// longer values are cut on assignment, never split inside a character.
class JustinChannel {
public:
    static constexpr int CategoryCapacity = 40;
    static constexpr int TitleCapacity = 120;
    static constexpr int NameCapacity = 150;
    static constexpr int LanguageCapacity = 20;

    const QString &Category() const { return category_; }
    const QString &Title() const { return title_; }
    const QString &Name() const { return name_; }
    const QString &Language() const { return language_; }
    // How many watch it, as the stream list said; -1: not known.
    int Viewers() const { return viewers_; }

    void setCategory(const QString &v) { category_ = cut(v, CategoryCapacity); }
    void setTitle(const QString &v) { title_ = cut(v, TitleCapacity); }
    void setName(const QString &v) { name_ = cut(v, NameCapacity); }
    void setLanguage(const QString &v) { language_ = cut(v, LanguageCapacity); }
    void setViewers(int v) { viewers_ = v; }

    // The first `capacity` characters of `text` (a surrogate pair counts as
    // one character).
    static QString cut(const QString &text, int capacity);

private:
    QString category_;
    QString title_;
    QString name_;
    QString language_;
    int viewers_ = -1;
};

// The records behind the lines of `chlist`: line i shows record i.
using JustinChannels = QList<JustinChannel>;

inline void ClearJustinChannels(JustinChannels &channels) {
    channels.clear();
}
