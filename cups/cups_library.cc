/*
 * Defines functions with the names and signatures of the libcups API, so that callers use the
 * ordinary CUPS header while the library itself is opened at run time. A call enters a forwarder,
 * which looks up the real function once, keeps the pointer in a static and passes its arguments
 * on. The first lookup or the first LibraryLoaded call triggers the load, and all of them share
 * that one handle. When the library or a symbol is absent, the forwarder returns a neutral value,
 * so callers need LibraryLoaded to tell a missing library from an ordinary answer.
 */
#include "cups/cups_library.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <type_traits>

namespace cups {
namespace {

// Debian's libcups2: the soname is the ABI.
constexpr char kLibrary[] = "libcups.so.2";

// error is filled only when handle stays null, so the handle alone tells whether the load worked.
struct Library {
  void *handle = nullptr;
  std::string error;  // why it could not be loaded
};

// Loaded at the first call and kept to the end of the program.
const Library &Cups() {
  // The initializer of a function-local static runs once, even when threads arrive together. A
  // failed load is therefore remembered too: later calls see the same null handle and error, and
  // dlopen is not tried again.
  static const Library library = [] {
    Library l;
    // RTLD_LAZY puts off binding the library's functions until they are used, which keeps the load
    // short. RTLD_LOCAL keeps its names out of the global lookup, so they are reached through this
    // handle.
    l.handle = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!l.handle) {
      // dlerror clears its message as it returns it, so it is called once and the result kept. It
      // may also return null, from which a std::string must not be built.
      const char *why = ::dlerror();
      l.error = why ? why : std::string(kLibrary) + " cannot be loaded";
    }
    return l;
  }();
  return library;
}

// The handle is tested before dlsym because glibc's RTLD_DEFAULT is itself a null pointer: a null
// handle would search the whole program and could find the forwarder of the same name, which would
// then call itself.
void *Symbol(const char *name) { return Cups().handle ? ::dlsym(Cups().handle, name) : nullptr; }

// What a call answers without the library: nothing found, no connection,
// an empty text; the callers check for a loaded library first.
template <class R>
R Missing() {
  // Text results get an empty string rather than null, so a caller may build a std::string from
  // them.
  if constexpr (std::is_same_v<R, const char *>) {
    return "";
  } else if constexpr (!std::is_void_v<R>) {
    // Pointers become null and numbers 0. Enums become their zero value, which for ipp_status_t is
    // IPP_STATUS_OK, so a status by itself does not show that the library is missing. For void
    // neither branch is compiled and the function just ends.
    return R{};
  }
}

}  // namespace

// *why is written only on failure, and must then point to a string. The first call may do the
// loading itself.
bool LibraryLoaded(std::string *why) {
  if (Cups().handle) return true;
  *why = "libcups cannot be loaded (" + Cups().error + ")";
  return false;
}

}  // namespace cups

// The libcups calls the program makes, each forwarded to the library.
#define QUIRETTE_CUPS_CALL(ret, name, params, args)                                  \
  ret name params {                                                                  \
    static const auto real = reinterpret_cast<decltype(&name)>(cups::Symbol(#name)); \
    return real ? real args : cups::Missing<ret>();                                  \
  }

// The parameter and argument lists stand in parentheses so that their commas do not split them
// into further macro arguments. For cupsUser the line becomes a function that asks Symbol for
// "cupsUser", casts the result to the type the CUPS header declares, and calls it or returns "". A
// parameter list that differs from the header's would make an overload and leave &name ambiguous,
// so such a slip stops the build. The lookup result is kept even when it is null.
QUIRETTE_CUPS_CALL(int, cupsAddOption,
                   (const char *name, const char *value, int num_options, cups_option_t **options),
                   (name, value, num_options, options))
QUIRETTE_CUPS_CALL(ipp_status_t, cupsCancelDestJob, (http_t * http, cups_dest_t *dest, int job_id),
                   (http, dest, job_id))
QUIRETTE_CUPS_CALL(cups_dinfo_t *, cupsCopyDestInfo, (http_t * http, cups_dest_t *dest),
                   (http, dest))
QUIRETTE_CUPS_CALL(ipp_status_t, cupsCreateDestJob,
                   (http_t * http, cups_dest_t *dest, cups_dinfo_t *info, int *job_id,
                    const char *title, int num_options, cups_option_t *options),
                   (http, dest, info, job_id, title, num_options, options))
QUIRETTE_CUPS_CALL(ipp_t *, cupsDoRequest, (http_t * http, ipp_t *request, const char *resource),
                   (http, request, resource))
QUIRETTE_CUPS_CALL(http_encryption_t, cupsEncryption, (), ())
QUIRETTE_CUPS_CALL(ipp_status_t, cupsFinishDestDocument,
                   (http_t * http, cups_dest_t *dest, cups_dinfo_t *info), (http, dest, info))
QUIRETTE_CUPS_CALL(void, cupsFreeDestInfo, (cups_dinfo_t * dinfo), (dinfo))
QUIRETTE_CUPS_CALL(void, cupsFreeDests, (int num_dests, cups_dest_t *dests), (num_dests, dests))
QUIRETTE_CUPS_CALL(void, cupsFreeOptions, (int num_options, cups_option_t *options),
                   (num_options, options))
QUIRETTE_CUPS_CALL(int, cupsGetDests2, (http_t * http, cups_dest_t **dests), (http, dests))
QUIRETTE_CUPS_CALL(cups_dest_t *, cupsGetNamedDest,
                   (http_t * http, const char *name, const char *instance), (http, name, instance))
QUIRETTE_CUPS_CALL(const char *, cupsGetOption,
                   (const char *name, int num_options, cups_option_t *options),
                   (name, num_options, options))
QUIRETTE_CUPS_CALL(ipp_status_t, cupsLastError, (), ())
QUIRETTE_CUPS_CALL(const char *, cupsLastErrorString, (), ())
QUIRETTE_CUPS_CALL(const char *, cupsServer, (), ())
QUIRETTE_CUPS_CALL(http_status_t, cupsStartDestDocument,
                   (http_t * http, cups_dest_t *dest, cups_dinfo_t *info, int job_id,
                    const char *docname, const char *format, int num_options,
                    cups_option_t *options, int last_document),
                   (http, dest, info, job_id, docname, format, num_options, options, last_document))
QUIRETTE_CUPS_CALL(const char *, cupsUser, (), ())
QUIRETTE_CUPS_CALL(http_status_t, cupsWriteRequestData,
                   (http_t * http, const char *buffer, size_t length), (http, buffer, length))
QUIRETTE_CUPS_CALL(void, httpClose, (http_t * http), (http))
QUIRETTE_CUPS_CALL(http_t *, httpConnect2,
                   (const char *host, int port, http_addrlist_t *addrlist, int family,
                    http_encryption_t encryption, int blocking, int msec, int *cancel),
                   (host, port, addrlist, family, encryption, blocking, msec, cancel))
QUIRETTE_CUPS_CALL(http_uri_status_t, httpSeparateURI,
                   (http_uri_coding_t decoding, const char *uri, char *scheme, int schemelen,
                    char *username, int usernamelen, char *host, int hostlen, int *port,
                    char *resource, int resourcelen),
                   (decoding, uri, scheme, schemelen, username, usernamelen, host, hostlen, port,
                    resource, resourcelen))
QUIRETTE_CUPS_CALL(void, httpSetTimeout,
                   (http_t * http, double timeout, http_timeout_cb_t cb, void *user_data),
                   (http, timeout, cb, user_data))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippAddBoolean,
                   (ipp_t * ipp, ipp_tag_t group, const char *name, char value),
                   (ipp, group, name, value))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippAddInteger,
                   (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char *name, int value),
                   (ipp, group, value_tag, name, value))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippAddString,
                   (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char *name,
                    const char *language, const char *value),
                   (ipp, group, value_tag, name, language, value))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippAddStrings,
                   (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char *name,
                    int num_values, const char *language, const char *const *values),
                   (ipp, group, value_tag, name, num_values, language, values))
QUIRETTE_CUPS_CALL(void, ippDelete, (ipp_t * ipp), (ipp))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippFindAttribute,
                   (ipp_t * ipp, const char *name, ipp_tag_t value_tag), (ipp, name, value_tag))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippFirstAttribute, (ipp_t * ipp), (ipp))
QUIRETTE_CUPS_CALL(int, ippGetCount, (ipp_attribute_t * attr), (attr))
QUIRETTE_CUPS_CALL(int, ippGetInteger, (ipp_attribute_t * attr, int element), (attr, element))
QUIRETTE_CUPS_CALL(const char *, ippGetName, (ipp_attribute_t * attr), (attr))
QUIRETTE_CUPS_CALL(ipp_status_t, ippGetStatusCode, (ipp_t * ipp), (ipp))
QUIRETTE_CUPS_CALL(const char *, ippGetString,
                   (ipp_attribute_t * attr, int element, const char **language),
                   (attr, element, language))
QUIRETTE_CUPS_CALL(ipp_t *, ippNewRequest, (ipp_op_t op), (op))
QUIRETTE_CUPS_CALL(ipp_attribute_t *, ippNextAttribute, (ipp_t * ipp), (ipp))
QUIRETTE_CUPS_CALL(int, ippPort, (), ())

#undef QUIRETTE_CUPS_CALL

// libcups has no form of this call that takes a va_list: the resource is
// formatted here and handed to httpAssembleURI.
http_uri_status_t httpAssembleURIf(http_uri_coding_t encoding, char *uri, int urilen,
                                   const char *scheme, const char *username, const char *host,
                                   int port, const char *resourcef, ...) {
  // httpAssembleURI appears only inside decltype, which does not evaluate it, so the program needs
  // no definition of it to link.
  static const auto real =
      reinterpret_cast<decltype(&httpAssembleURI)>(cups::Symbol("httpAssembleURI"));
  // A zero value would read as HTTP_URI_STATUS_OK with uri left unwritten, so the missing library
  // is reported as an error here instead of through Missing.
  if (!real) return HTTP_URI_STATUS_BAD_ARGUMENTS;
  char resource[1024];
  va_list ap;
  va_start(ap, resourcef);
  const int n = std::vsnprintf(resource, sizeof resource, resourcef, ap);
  va_end(ap);
  // vsnprintf returns the length the full text needs, without the closing null: 1023 characters
  // still fit, 1024 would be cut. A cut resource would name something else on the server, so it is
  // refused.
  if (n < 0 || n >= static_cast<int>(sizeof resource)) return HTTP_URI_STATUS_OVERFLOW;
  // The resource is passed as plain text, so a percent sign in it is not taken for a format
  // directive again.
  return real(encoding, uri, urilen, scheme, username, host, port, resource);
}
