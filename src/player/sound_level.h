#pragma once

#include <QObject>
#include <QString>

class ConfigStore;

// Where a change of the sound came from: the window shows its level for the
// first three, the desktop's media controls announce every one.
enum class SoundSource { Key, Menu, Wheel, Bus, Restore };

// The player's own volume and mute, for every page a channel plays in. The
// level is a percentage, 0 to 100; the keys, the menu and the wheel move it
// in steps of five along the multiples of five, so that 53 goes up to 55.
// Asking for a level (a step, or a value from the desktop) also gives the
// sound back when it was muted: whoever reaches for the volume wants to hear.
// Every change is written to the configuration store at once (the store
// reaches the disk when the window flushes it).
class SoundLevel : public QObject {
    Q_OBJECT
public:
    static constexpr int Step = 5;
    static constexpr int DefaultLevel = 100;

    explicit SoundLevel(ConfigStore &config, QObject *parent = nullptr);

    int level() const { return level_; }
    bool muted() const { return muted_; }

    // Reads "Settings\Volume" and "Settings\Muted". A level outside 0..100
    // is taken to its nearer end; one that is not a number is the default.
    void restore();

    void setLevel(int level, SoundSource source);
    void stepUp(SoundSource source);
    void stepDown(SoundSource source);
    void setMuted(bool muted, SoundSource source);
    void toggleMute(SoundSource source);

    // The script that gives every media element of the page this level.
    QString pageScript() const;

signals:
    // After the level or the mute changed; nothing is said when a request
    // left both as they were.
    void changed(int level, bool muted, SoundSource source);

private:
    void apply(int level, bool muted, SoundSource source);

    ConfigStore &config_;
    int level_ = DefaultLevel;
    bool muted_ = false;
};

// For the program's own script world of a page, run after every load (or
// injected at the document's creation) and again at every change: sets
// `volume` (level / 100) and `muted` on every audio and video element of the
// page, and on those added later or started later, until the script runs
// again with other values. The page's own scripts see the values but cannot
// undo them past the next start of a media element. Elements the page never
// puts into its document are out of its reach; the page's own audio mute
// covers those.
QString SoundScript(int level, bool muted);

// The mouse wheel over the picture: a wheel's notch (120 eighths of a degree)
// is one step; finer wheels and touch pads add up until they make one.
class WheelSteps {
public:
    // The steps `angleDelta` completes: positive up (louder), negative down.
    int add(int angleDelta);
    void reset() { rest_ = 0; }

private:
    int rest_ = 0;
};
