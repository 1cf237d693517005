// The help topic each screen shows on F1; topic N is the text help/NNN-*.txt, compiled
// into KATALOG.NDX and KATALOG.HLW. Topics reached only through links have no name here.
#pragma once

namespace help_viewer {

inline constexpr int kFirstRunTopic = 1;         // after the first configuration
inline constexpr int kBrowserTopic = 2;          // ZAVI's panel
inline constexpr int kExtensionEditorTopic = 4;  // the DORVEX.EXT editor
inline constexpr int kArchivePanelTopic = 7;     // the panel inside an archive
inline constexpr int kConfigurationTopic = 34;
inline constexpr int kDiskFormTopic = 37;
inline constexpr int kProgramListTopic = 39;
inline constexpr int kDiskListTopic = 40;  // also its filter form and totals
inline constexpr int kListerMenuTopic = 42;
inline constexpr int kCategoryEditorTopic = 43;
inline constexpr int kDiskInfoTopic = 44;
inline constexpr int kDuplicatesTopic = 45;      // the lister's copies on several disks
inline constexpr int kCatalogueCheckTopic = 46;  // RARAD's /CHECK and its menu item
inline constexpr int kFileSearchTopic = 48;      // the files of every catalogued disk
inline constexpr int kDiskVerifyTopic = 49;      // ZAVI's check of a disk against its list

}  // namespace help_viewer
