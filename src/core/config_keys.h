#pragma once

// Every key the program keeps in "VexoPlayer.xml". Other files use these
// names only, so a key cannot be misspelt in one place.
namespace ConfigKeys {
inline constexpr const char LogFile[] = "Settings\\LogFile";
inline constexpr const char Size[] = "Settings\\Size";
inline constexpr const char UsedSkin[] = "Settings\\UsedSkin";
inline constexpr const char Language[] = "Settings\\Language";
inline constexpr const char CategoryIndex[] = "Settings\\CategoryIndex";
inline constexpr const char LanguageIndex[] = "Settings\\LanguageIndex";
inline constexpr const char ChannelLoadMode2[] = "Settings\\ChannelLoadMode2";
inline constexpr const char CategoryIndexVeetle[] = "Settings\\CategoryIndexVeetle";
inline constexpr const char SortIndexVeetle[] = "Settings\\SortIndexVeetle";
inline constexpr const char HDVeetle[] = "Settings\\HDVeetle";
inline constexpr const char HDVeetleCheck[] = "Settings\\HDVeetleCheck";
inline constexpr const char DisplayMode[] = "Settings\\DisplayMode";
inline constexpr const char ShowChannelList[] = "Settings\\ShowChannelList";
inline constexpr const char AlignChannelList[] = "Settings\\AlignChannelList";
inline constexpr const char ChannelListWidth[] = "Settings\\ChannelListWidth";
inline constexpr const char ShowChat[] = "Settings\\ShowChat";
inline constexpr const char ChatWidth[] = "Settings\\ChatWidth";
inline constexpr const char AlwaysOnTop[] = "Settings\\AlwaysOnTop";
inline constexpr const char FavoritesMode[] = "Settings\\FavoritesMode";
inline constexpr const char FacebookClick[] = "Settings\\FacebookClick";
inline constexpr const char Message[] = "Settings\\Message";
// The cover stays its full six seconds (half a second for a preview) and the
// Veetle page is cleaned up 3.5 s after it loaded, as before the cover learnt
// to go when the picture shows.
inline constexpr const char ClassicCover[] = "Settings\\ClassicCover";
// The sound of the pages a channel plays in: 0-100, and whether it is off.
inline constexpr const char Volume[] = "Settings\\Volume";
inline constexpr const char Muted[] = "Settings\\Muted";
// The channels watched last: "Settings\Recent1" (the newest) to "Recent10",
// each with a "Service", a "Channel" and a "Title" (RecentChannelKey).
inline constexpr const char RecentPrefix[] = "Settings\\Recent";
// A start without a link plays the newest of them once the lists are in.
inline constexpr const char ResumeLastChannel[] = "Settings\\ResumeLastChannel";
inline constexpr const char LiveCheckSeconds[] = "Settings\\LiveCheckSeconds";
inline constexpr const char LiveNotifications[] = "Settings\\LiveNotifications";
} // namespace ConfigKeys
