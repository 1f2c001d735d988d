#pragma once

class MediaControls;
class SoundLevel;

// Keeps the desktop's media controls and the player's sound level one: the
// controls show and announce every change of the level, whatever made it,
// and a volume the bus writes sets the level (a Bus change, which gives the
// sound back when it was muted, as any request for a level does). Both live
// as long as the window; nothing is undone.
void ConnectSoundToMediaControls(SoundLevel &sound, MediaControls &media);
