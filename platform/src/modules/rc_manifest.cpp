// The manifest statement, "id RT_MANIFEST file" (RT_MANIFEST is 24, so "id 24 file" too): the
// file's bytes become the resource as they are, as the platform's resource compiler takes them.
// A program's start reads the manifest of id 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID); a DLL carries
// its own as id 2 (ISOLATIONAWARE_MANIFEST_RESOURCE_ID).
#include "modules/rc_internal.h"

namespace xj::rc {

bool ParseManifest(Parser& parser, const Token& name, ResourceSink& sink) {
  std::string file;
  std::vector<BYTE> bytes;
  return ReadNamedFile(parser, sink, file, bytes) &&
         sink.Add(parser, name.where, kManifestType, static_cast<WORD>(name.number),
                  sink.Language(), std::move(bytes));
}

}  // namespace xj::rc
