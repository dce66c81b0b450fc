// libcups, loaded at the first call the program makes into it (a CUPS
// destination as the printer, --printers) rather than at every start: it and
// the libraries behind it (GnuTLS, Kerberos, Avahi, D-Bus, about thirty)
// would cost every start about five milliseconds of CPU. cups_library.cc
// defines each libcups function the program calls and forwards it to the
// library; a new call into libcups needs its line there (the link says which).
#pragma once

#include <string>

namespace cups {

// True once libcups is loaded; false with *why when it cannot be.
bool LibraryLoaded(std::string* why);

}  // namespace cups
