// libqpdf, as this program uses it: its smart pointers std::shared_ptr
// throughout (the library asks each user to say so).
#pragma once

#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Constants.h>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
