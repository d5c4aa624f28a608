# The T-100 medium and its profiles, for the rehearsal tests: sourced, with
# $src the source tree and $work the test's folder.

# A medium for the T-100 on every Windows (no OS list: Windows 2000 has no OS
# tag): a driver that restarts after its install, a tool that restarts after
# itself, and a tool installed last. Made in $work/medium.
make_t100_medium() {
  mkdir -p "$work/medium/Lib" "$work/medium/I386/Tool" "$work/medium/I386/Audio" "$work/medium/I386/Note"
  cp "$src/media/Lib/Language.ini" "$src/media/Lib/SoftwareCatalog.ini" "$work/medium/Lib/"
  cat > "$work/medium/Lib/Omnirun.ini" <<'INI'
[OS_Language_Tag]
0409=ENG
[Driver_CD]
Model=T-100
System_Type=32BIT, 64BIT
[Items]
Item_Quantity=3
[Item_1]
Type=DRIVER
Catalog=Driver
Title_ENG=Audio Driver
DisplayVersion=2.0.0.0
Slient_Install_Cmd=\I386\Audio\Setup.exe%%/s
RBTAFTINST=1
HW_ID_Quantity=1
HW_ID_1=PCI\VEN_1234&DEV_0001
Version_1=2.0.0.0
Date_1=1-1-2012
[Item_2]
Type=RECOMMENDED_APPLICATION
Catalog=Utility
Title_ENG=Tool
DisplayVersion=1.0
Slient_Install_Cmd=\I386\Tool\Setup.exe%%/s
Version=1.0
Version_Path=SOFTWARE\Vendor\Tool
Restart=1
[Item_3]
Type=RECOMMENDED_APPLICATION
Catalog=Utility
Title_ENG=Notes
DisplayVersion=3.0
Slient_Install_Cmd=\I386\Note\Setup.exe%%/s
Version=3.0
Version_Path=SOFTWARE\Vendor\Notes
INI
  for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe \
      I386/Tool/Setup.exe I386/Audio/Setup.exe I386/Note/Setup.exe Lib/Pickup.exe Lib/Pickup.ini; do
    printf 'MZ' > "$work/medium/$program"
  done

  # What the installers change, for a 32-bit program on 32-bit and on 64-bit Windows.
  for bits in 32 64; do
    node='SOFTWARE'
    [ "$bits" = 64 ] && node='SOFTWARE\Wow6432Node'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\%s\\Vendor]\r\n"Tool"="1.0"\r\n' "$node" \
      > "$work/tool$bits.reg"
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\%s\\Vendor]\r\n"Notes"="3.0"\r\n' "$node" \
      > "$work/notes$bits.reg"
  done
}

# t100_profile FILE OS_LINES BITS [MORE]: a profile naming only the OS, the
# board, the device and what the installers change; MORE is added at the end
# (inside the last installer's section, unless it opens a section of its own).
t100_profile() {
  file=$1
  os=$2
  bits=$3
  more=${4:-}
  cat > "$file" <<INI
[OS]
$os
[Board]
Product=T-100
[Devices]
Device1=PCI\\VEN_1234&DEV_0001&SUBSYS_00011234&REV_01|{4d36e96c-e325-11ce-bfc1-08002be10318}\\0001|1.0.0.0|1-1-2010|Vendor
[Program:\\I386\\Audio\\Setup.exe]
Ms=30000
Driver=PCI\\VEN_1234&DEV_0001|2.0.0.0|1-1-2012|Vendor
[Program:\\I386\\Tool\\Setup.exe]
Reg=tool$bits.reg
[Program:\\I386\\Note\\Setup.exe]
Reg=notes$bits.reg
$more
INI
}
