// What the about page makes of the facts it shows, without a window: how the port is shown and
// what its link opens, where the pictures stand, and the plug-in file's build time as a text.
#pragma once

#include <string>

#include "platform.h"

// True when the port is shown as a link: its name holds none of the local ports' words ("LPT",
// "USB", "nul", "COM", "FILE", "PORT", case-sensitive) and the whole name is a host name or an
// address (only letters A-Z and a-z, digits, '.', ':' and '-'). Any other port is plain text.
bool PortShownAsLink(const std::u16string& port);

// What a click on the port link opens: "http://" and the whole port name, when the port is shown
// as a link, its name holds a '.' and the model is of the printer generation with Unicode fonts
// (DOC_FEATURE_UNICODE of its document features); else an empty text, and nothing is opened.
std::u16string PortLinkAddress(const std::u16string& port, DWORD docFeatures);

// Where the model's picture and the maker's picture stand on the page, by the horizontal
// resolution of the page's paint context and the sheet the page belongs to.
struct AboutPicturePlaces {
  POINT model;
  POINT maker;
};
AboutPicturePlaces AboutPicturesAt(int dpi, bool deviceSheet);

// The build time appended to the driver's version: "- DDMM.YYYY.hhmm " and a line break, of the
// file's last-write time in local time.
std::u16string BuildTimeText(const SYSTEMTIME& localTime);
