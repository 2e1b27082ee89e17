// PC key codes by name: the scan codes of the keys without a character, the
// character codes of the control keys, and the key word that holds them.
#pragma once

#include <cstdint>

namespace mojikit {

// BIOS key word: character low byte, scan code high byte. A key without a
// character (an extended key) has 0 in the low byte.
using KeyWord = uint16_t;

constexpr KeyWord ExtendedKey(uint8_t scan) { return static_cast<KeyWord>(scan << 8); }

// Ctrl with `c` from '@' to '_': ^A is 1, ^Z is 26, ^[ is 27.
constexpr uint8_t ControlCode(char c) { return static_cast<uint8_t>(c - '@'); }

// Keys whose character is a control code.
inline constexpr uint8_t kKeyBackspace = 0x08;
inline constexpr uint8_t kKeyTab = 0x09;
inline constexpr uint8_t kKeyEnter = 0x0D;
inline constexpr uint8_t kKeyEscape = 0x1B;

// Scan codes of the extended keys.
inline constexpr uint8_t kScanCtrlAt = 0x03;  // Ctrl-@ and Ctrl-2: no character on the PC
inline constexpr uint8_t kScanShiftTab = 0x0F;

// Function keys: each group runs up from F1 to F10; F11 and F12 come later.
inline constexpr uint8_t kScanF1 = 0x3B, kScanF2 = 0x3C, kScanF3 = 0x3D, kScanF4 = 0x3E;
inline constexpr uint8_t kScanF5 = 0x3F, kScanF6 = 0x40, kScanF7 = 0x41, kScanF8 = 0x42;
inline constexpr uint8_t kScanF9 = 0x43, kScanF10 = 0x44, kScanF11 = 0x85, kScanF12 = 0x86;
inline constexpr uint8_t kScanShiftF1 = 0x54, kScanShiftF2 = 0x55, kScanShiftF3 = 0x56;
inline constexpr uint8_t kScanShiftF4 = 0x57, kScanShiftF5 = 0x58, kScanShiftF6 = 0x59;
inline constexpr uint8_t kScanShiftF7 = 0x5A, kScanShiftF8 = 0x5B, kScanShiftF9 = 0x5C;
inline constexpr uint8_t kScanShiftF10 = 0x5D, kScanShiftF11 = 0x87, kScanShiftF12 = 0x88;
inline constexpr uint8_t kScanCtrlF1 = 0x5E, kScanCtrlF2 = 0x5F, kScanCtrlF3 = 0x60;
inline constexpr uint8_t kScanCtrlF4 = 0x61, kScanCtrlF5 = 0x62, kScanCtrlF6 = 0x63;
inline constexpr uint8_t kScanCtrlF7 = 0x64, kScanCtrlF8 = 0x65, kScanCtrlF9 = 0x66;
inline constexpr uint8_t kScanCtrlF10 = 0x67, kScanCtrlF11 = 0x89, kScanCtrlF12 = 0x8A;
inline constexpr uint8_t kScanAltF1 = 0x68, kScanAltF2 = 0x69, kScanAltF3 = 0x6A;
inline constexpr uint8_t kScanAltF4 = 0x6B, kScanAltF5 = 0x6C, kScanAltF6 = 0x6D;
inline constexpr uint8_t kScanAltF7 = 0x6E, kScanAltF8 = 0x6F, kScanAltF9 = 0x70;
inline constexpr uint8_t kScanAltF10 = 0x71, kScanAltF11 = 0x8B, kScanAltF12 = 0x8C;

// The nth function key (1 to 10) of the group that starts at `f1`.
constexpr uint8_t FunctionScan(uint8_t f1, int n) { return static_cast<uint8_t>(f1 + n - 1); }

inline constexpr uint8_t kScanHome = 0x47, kScanUp = 0x48, kScanPgUp = 0x49, kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D, kScanEnd = 0x4F, kScanDown = 0x50, kScanPgDn = 0x51;
inline constexpr uint8_t kScanIns = 0x52, kScanDel = 0x53;

inline constexpr uint8_t kScanCtrlHome = 0x77, kScanCtrlUp = 0x8D, kScanCtrlPgUp = 0x84;
inline constexpr uint8_t kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74, kScanCtrlEnd = 0x75;
inline constexpr uint8_t kScanCtrlDown = 0x91, kScanCtrlPgDn = 0x76;
inline constexpr uint8_t kScanCtrlIns = 0x92, kScanCtrlDel = 0x93;

inline constexpr uint8_t kScanAltHome = 0x97, kScanAltUp = 0x98, kScanAltPgUp = 0x99;
inline constexpr uint8_t kScanAltLeft = 0x9B, kScanAltRight = 0x9D, kScanAltEnd = 0x9F;
inline constexpr uint8_t kScanAltDown = 0xA0, kScanAltPgDn = 0xA1;
inline constexpr uint8_t kScanAltIns = 0xA2, kScanAltDel = 0xA3;

// Alt with a letter: the scan codes run along the rows of the PC keyboard.
inline constexpr uint8_t kScanAltQ = 0x10, kScanAltW = 0x11, kScanAltE = 0x12, kScanAltR = 0x13;
inline constexpr uint8_t kScanAltT = 0x14, kScanAltY = 0x15, kScanAltU = 0x16, kScanAltI = 0x17;
inline constexpr uint8_t kScanAltO = 0x18, kScanAltP = 0x19;
inline constexpr uint8_t kScanAltA = 0x1E, kScanAltS = 0x1F, kScanAltD = 0x20, kScanAltF = 0x21;
inline constexpr uint8_t kScanAltG = 0x22, kScanAltH = 0x23, kScanAltJ = 0x24, kScanAltK = 0x25;
inline constexpr uint8_t kScanAltL = 0x26;
inline constexpr uint8_t kScanAltZ = 0x2C, kScanAltX = 0x2D, kScanAltC = 0x2E, kScanAltV = 0x2F;
inline constexpr uint8_t kScanAltB = 0x30, kScanAltN = 0x31, kScanAltM = 0x32;

// Alt with a digit: Alt-1 to Alt-9 run up from 0x78, then Alt-0.
inline constexpr uint8_t kScanAlt1 = 0x78, kScanAlt2 = 0x79, kScanAlt3 = 0x7A, kScanAlt4 = 0x7B;
inline constexpr uint8_t kScanAlt5 = 0x7C, kScanAlt6 = 0x7D, kScanAlt7 = 0x7E, kScanAlt8 = 0x7F;
inline constexpr uint8_t kScanAlt9 = 0x80, kScanAlt0 = 0x81;

}  // namespace mojikit
