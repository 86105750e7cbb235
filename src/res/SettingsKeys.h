// Sections and entries of the settings store.
#pragma once

namespace SettingsKeys {
// The strings below name values already stored for users; renaming one makes the next read miss
// the saved value and use its default.
inline constexpr char kView[] = "View";
inline constexpr char kBackground[] = "Background";
inline constexpr char kForeground[] = "Foreground";
inline constexpr char kLayer[] = "Layer";
inline constexpr char kMeshBorder[] = "MeshBorder";
inline constexpr char kMeshFillStyle[] = "MeshFilleStyle";  // spelt as stored
// Holds the view's colour-by-level flag, not a colour; the single contour colour is under the next
// name.
inline constexpr char kContourType[] = "ContourType";
inline constexpr char kContourColor[] = "ContourColor";

inline constexpr char kWindow[] = "Window";
inline constexpr char kX[] = "X";
inline constexpr char kY[] = "Y";
inline constexpr char kWidth[] = "Width";
inline constexpr char kHeight[] = "Height";

inline constexpr char kRecentFileList[] = "Recent File List";
// A printf pattern: the entry's number, an int, replaces %d.
inline constexpr char kRecentFileEntry[] = "File%d";
inline constexpr char kSettings[] = "Settings";
inline constexpr char kPreviewPages[] = "PreviewPages";

inline constexpr char kRegistryKey[] = "Local AppWizard-Generated Applications";
inline constexpr char kAppName[] = "Vorl";
}  // namespace SettingsKeys
