// Identifiers of the main window's controls, as the dialog templates give them.
#pragma once

namespace quorvel {

inline constexpr int kIdcInstall = 1000;          // INSTALL, the default button
inline constexpr int kIdcCancel = 1001;
inline constexpr int kIdcClose = 1002;            // small close button at the top right
inline constexpr int kIdcSelectAll = 1003;
inline constexpr int kIdcDriver = 1004;
inline constexpr int kIdcApplication = 1005;
inline constexpr int kIdcDriverTick = 1006;       // check box left of DRIVER
inline constexpr int kIdcApplicationTick = 1007;  // check box left of APPLICATION
inline constexpr int kIdcOption = 1008;           // arrow that shows or hides the catalog buttons
inline constexpr int kIdcCatalogFirst = 1009;     // CATALOG_1 .. CATALOG_6 are 1009 .. 1014
inline constexpr int kIdcCatalogLast = 1014;
inline constexpr int kIdcSplashText = 1015;       // the splash's one label: the application's name
inline constexpr int kIdcApName = 1016;           // labels at the top: application name, title, description
inline constexpr int kIdcTitle = 1017;
inline constexpr int kIdcDescription = 1018;
inline constexpr int kIdcSizeLabel = 1019;        // text before the total size
inline constexpr int kIdcSizeNumber = 1020;       // total size of the ticked items
inline constexpr int kIdcSizeUnit = 1021;
inline constexpr int kIdcSelectedLabel = 1022;    // text before the selected count
inline constexpr int kIdcSelectedCount = 1023;
inline constexpr int kIdcSelectedWord = 1024;     // "item" or "items"
inline constexpr int kIdcList = 1025;
inline constexpr int kIdcStatusHeading = 1026;    // headings over the list's status, version and name columns
inline constexpr int kIdcVersionHeading = 1027;
inline constexpr int kIdcNameHeading = 1028;
inline constexpr int kIdcProgress = 1029;         // overall progress of an installation
inline constexpr int kIdcMinimize = 1030;

}  // namespace quorvel
