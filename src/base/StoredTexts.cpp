#include "base/StoredTexts.h"

#include "base/Descramble.h"

namespace {
// The project has no web site of its own yet; example.org is the address
// reserved for documentation, so the link is an honest placeholder.
constexpr auto kLinkCaption = Scramble("Drovemark - open the project's home page");
constexpr auto kLinkTarget = Scramble("https://example.org/drovemark/");
constexpr auto kAboutText = Scramble("Drovemark - reads a web browser's HTTP disk cache");
constexpr auto kHomePage = Scramble("https://example.org/drovemark/");
}  // namespace

const unsigned char* StoredLinkCaption() { return kLinkCaption.bytes; }
const unsigned char* StoredLinkTarget() { return kLinkTarget.bytes; }
const unsigned char* StoredAboutText() { return kAboutText.bytes; }
const unsigned char* StoredHomePage() { return kHomePage.bytes; }
