// A scan of XML property lists made before libplist parses one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/** What the scan of an XML property list found. */
struct XmlPlistScan {
    /** How many keys each dictionary names, in the order the dictionaries open: libplist keeps one of
        two equal keys, which a count after parsing shows. */
    std::vector<std::size_t> dictKeyCounts;
    /** Empty when every integer is written as libplist reads it; otherwise the first that is not. */
    std::string inexact;
};

/** Whether libplist 2.2 can take the XML property list `bytes` safely: its elements nest no deeper than
    binary lists may (the plist element, then objects 256 levels under the top one), since libplist
    parses and frees them by recursion and a deep file overflows the stack. So that the depth counted
    is the depth libplist reaches, tags must leave no room for another reading: every closing tag closes
    the element opened last, a tag holds no '<' and pairs its quotes, an empty element is a bare
    "<name/>", and comments and CDATA sections hold no '<'. On false, `problem` says what is wrong. Integers
   must be plain decimals (no leading zero, which libplist reads as octal, nor trailing text) within the
   64-bit range libplist keeps; `scan` names the first that is not. */
bool isSafeXmlPlist(const std::string& bytes, XmlPlistScan& scan, std::string& problem);

}  // namespace engine
