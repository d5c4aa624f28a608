; Morvant Recovery Manager as an NSIS installer, built by makensis for the
; sample medium's I386\Recovery\Setup.exe.
;   Setup.exe /S              installs silently: the files, the uninstaller and
;                             the uninstall entry that the catalog's version
;                             check reads
;   Setup.exe /uninstall /S   runs the installed uninstaller silently and waits
;                             for it; ends with 0 when nothing is installed
; makensis -DVERSION=4.0.2 -DPAYLOAD=Recovery.exe -DOUTFILE=Setup.exe recovery-manager.nsi
Unicode true
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Morvant Recovery Manager"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MorvantRecovery"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; A 32-bit installer: Program Files (x86) and the 32-bit registry view on
; 64-bit Windows.
InstallDir "$PROGRAMFILES\Morvant\Recovery Manager"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/uninstall" $1
  ${IfNot} ${Errors}
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
      ; _?= keeps the uninstaller in place, so that this waits for it.
      ExecWait '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR' $2
      Delete "$INSTDIR\Uninstall.exe"
      RMDir "$INSTDIR"
      RMDir "$INSTDIR\.."
      SetErrorLevel $2
    ${Else}
      SetErrorLevel 0
    ${EndIf}
    Quit
  ${EndIf}
FunctionEnd

Section "Recovery Manager"
  SetOutPath "$INSTDIR"
  File "/oname=Recovery.exe" "${PAYLOAD}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Morvant"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Recovery.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
