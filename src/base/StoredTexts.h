#pragma once
// The scrambled display texts (see Descramble.h). Each is a zero-terminated
// byte string for DescrambleText.

// Caption of the link in the main window's status bar.
const unsigned char* StoredLinkCaption();
// Address the status bar link opens.
const unsigned char* StoredLinkTarget();
// The about dialog's text.
const unsigned char* StoredAboutText();
// The about dialog's home page address.
const unsigned char* StoredHomePage();
