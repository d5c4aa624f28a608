#!/usr/bin/env python3
"""Writes the INI corpus that the Wine tier reads with both our reader and
GetPrivateProfileStringW. The files are committed; run this only to change
them (python3 make_corpus.py, in this folder). Each file holds one kind of
trouble, so that a difference points at its cause."""

import codecs
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def crlf(lines):
    return "\r\n".join(lines) + "\r\n"


UNICODE_TEXT = crlf([
    "[Unicode]",
    "euro=\u20ac \u00e9 \u4e2d",
    "emoji=\U0001F600 grin",
    "  spaced  =  \u00a9  ",
    "[\u00c4pfel]",
    "Gr\u00f6\u00dfe=gro\u00df",
    "[\u0391\u0392\u0393]",
    "\u03ba\u03bb\u03b5\u03b9\u03b4\u03af=\u03c4\u03b9\u03bc\u03ae",
    "[\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430]",
    "\u043a\u043b\u044e\u0447=\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435",
    "\u0451\u0436=yo",
])

write("encoding-utf16le.ini", codecs.BOM_UTF16_LE + UNICODE_TEXT.encode("utf-16-le"))
write("encoding-utf16be.ini", codecs.BOM_UTF16_BE + UNICODE_TEXT.encode("utf-16-be"))
write("encoding-utf8.ini", codecs.BOM_UTF8 + UNICODE_TEXT.encode("utf-8"))
# Without a mark the bytes are ANSI, even when they would be valid UTF-8.
write("encoding-utf8-no-mark.ini", UNICODE_TEXT.replace("\U0001F600", "smile").encode("utf-8"))

write("encoding-ansi.ini", b"\r\n".join([
    b"[Ansi]",
    b"euro=\x80 \x81 \x8d \x9f",
    b"nbsp=\xa0\xe9\xff\xa0",
    b"\xa0nbspkey\xa0=v",
    b"\xc4pfel=\xe4",
    b"ctrlz=value\x1a",
    b"\x1actrlzkey=v",
    b"[\xc4\xd6\xdc]",
    b"\xe4\xf6\xfc=umlauts",
    b"\xff=y diaeresis",
    b"[\x8a\x8c\x8e]",
    b"\x9a\x9c\x9e=caron and ligature",
    b"\x1a",
]) + b"\r\n")

write("encoding-utf16-blanks.ini", codecs.BOM_UTF16_LE + crlf([
    "[\u3000Ideographic\u3000]",
    "\u3000wide\u3000=\u3000value\u3000",
    "nbsp\u00a0=\u00a0v\u00a0",
    "em\u2003=\u2003v\u2003",
    "zwsp\u200b=\u200bv\u200b",
    "linesep\u2028=\u2028v\u2028",
    "nel\u0085=\u0085v\u0085",
    "bom\ufeff=\ufeffv\ufeff",
]).encode("utf-16-le"))

write("blanks.ini", crlf([
    "  [  Spaced Section  ]  ",
    "  key one  =  value one  ",
    "\tTabbed\t=\tvalue\t",
    "empty=",
    "blank =   ",
    "=no name",
    " = blank name",
    "[Tight]",
    "a=1",
    "inner space = a  b ",
    "[ ]",
    "inside=blank-named section",
    "[]",
    "inside=empty-named section",
    "[Vertical]",
    "vt\x0b=\x0bvt\x0b",
    "ff\x0c=\x0cff\x0c",
]).encode("ascii"))

write("quotes.ini", crlf([
    "[Quotes]",
    'double="value"',
    "single='value'",
    "mixed1=\"value'",
    "mixed2='value\"",
    'lone="',
    "lonesingle='",
    'emptydouble=""',
    "emptysingle=''",
    'inner=a"b"c',
    'innerstart="a"b',
    'innerend=a"b"',
    'spacedinside="  padded  "',
    'spacedoutside=  "padded"  ',
    "nested=\"'both'\"",
    "nested2='\"both\"'",
    'triple="""x"""',
    'semi="a;b"',
    'commentafter="value" ; note',
    'threeq="x"y"',
    'exact="abcd"',
    'backtick=`tick`',
    '"quotedkey"=qk',
    "['Quoted Section']",
    "k=in quoted section",
    '["Double Section"]',
    "k=in double-quoted section",
]).encode("ascii"))

write("comments.ini", crlf([
    "; leading comment",
    "[Comments]",
    ";hidden=1",
    "  ;indented=2",
    "# hash=3",
    "// slashes=4",
    "rem=5",
    "semi=a;b",
    "semispace=a ; b",
    "endsemi=value;",
    "onlysemi=;",
    "[Semi;colon]",
    "k=v",
    ";[Commented]",
    "k2=v2",
    "[After]",
    "k=v",
]).encode("ascii"))

write("duplicates.ini", crlf([
    "[Dup]",
    "a=first",
    "a=second",
    "A=third",
    "only1=x",
    "[Other]",
    "o=1",
    "[dup]",
    "a=later section",
    "b=only in second",
    "[DUP]",
    "c=only in third",
    "[ Dup ]",
    "d=blank-padded duplicate",
    "[Empty]",
    "[Empty]",
    "e=after an empty duplicate",
]).encode("ascii"))

write("case.ini", codecs.BOM_UTF16_LE + crlf([
    "[MiXeD]",
    "KeY=mixed",
    "[stra\u00dfe]",
    "\u00df=sharp s",
    "[\u00c9T\u00c9]",
    "\u00e9t\u00e9=summer",
    "[\u0131dotless]",
    "\u0130dotted=i",
    "[\u017flong]",
    "\u03c3\u03c2=sigma",
    "[\u0561\u0562]",
    "\u0561=armenian",
    "[\u01c5]",
    "\u01c6=titlecase dz",
    "[\u00ff]",
    "\u0178=y diaeresis",
    "[\uff21wide]",
    "\uff41=fullwidth",
]).encode("utf-16-le"))

write("before-section.ini", crlf([
    "top=before any section",
    "=empty key before any section",
    "[]",
    "empty=in the empty-named section",
    "[First]",
    "k=first",
]).encode("ascii"))

write("no-equals.ini", crlf([
    "[NoEquals]",
    "name1=val1",
    "name3",
    "name3=after a bare line",
    "bare line with spaces",
    "  padded bare  ",
    "name4=a",
    "[Next]",
    "x=1",
]).encode("ascii"))

lines = ["[Long]"]
for n in (253, 254, 255, 65534, 65535, 65536, 70000):
    lines.append("len%d=%s" % (n, ("abcdefghij" * (n // 10 + 1))[:n]))
for n in (252, 253, 254, 65534, 65535):
    lines.append("quoted%d=\"%s\"" % (n, ("0123456789" * (n // 10 + 1))[:n]))
lines.append("k" * 300 + "=long key name")
lines.append("[" + "S" * 300 + "]")
lines.append("k=in a long-named section")
write("long-values.ini", crlf(lines).encode("ascii"))

ENDS = ["[Ends]", "a=1", "b=2", "", "c=3", "[More]", "d=4"]
write("lineends-crlf.ini", "\r\n".join(ENDS).encode("ascii") + b"\r\n")
write("lineends-lf.ini", "\n".join(ENDS).encode("ascii") + b"\n")
write("lineends-cr.ini", "\r".join(ENDS).encode("ascii") + b"\r")
write("lineends-cr-utf16.ini", codecs.BOM_UTF16_LE + "\r".join(ENDS).encode("utf-16-le"))
write("lineends-mixed.ini",
      b"[Mixed]\ra=cr\nb=lf\r\nc=crlf\n\rd=lfcr\r\r\n\ne=blank lines\r\n[Last]\rf=no line end")

write("empty.ini", b"")
write("bom-only.ini", codecs.BOM_UTF16_LE)

write("headers.ini", crlf([
    "[Good]",
    "k=good",
    "[Broken",
    "broken=after unclosed header",
    "[Broken=equals in header line",
    "[Trail] text after",
    "t=trail",
    "[A]B]",
    "ab=v",
    "[[Double]]",
    "d=v",
    "]",
    "x=after bare bracket",
    "[ Lead]",
    "l=lead",
    "[Inner [ bracket]",
    "i=inner",
    "[Eq=Sign]",
    "e=equals in name",
]).encode("ascii"))

# Not "nul.ini": NUL with any extension names the null device on Windows.
write("embedded-nul.ini", b"[Nul]\r\nk=ab\x00cd\r\nafter=1\r\nz\x00ero=key with nul\r\n[N\x00ul2]\r\nx=1\r\n")
