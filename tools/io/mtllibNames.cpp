/*
 * Splits the names on a mesh's mtllib lines and re-expresses the relative ones against the output
 * folder. The mesh text is left untouched; the caller gets the spans to replace with their new
 * text.
 */
#include "tools/io/mtllibNames.h"

#include <string>
#include <string_view>

#include "tools/io/textScan.h"

namespace quil::io {

namespace {

std::string nameFrom(std::string_view name, const std::filesystem::path& baseFolder,
                     const std::filesystem::path& outFolder) {
  const std::filesystem::path path(name);
  if (path.is_absolute()) return std::string(name);
  // Works on the paths alone, without touching the disk: "a.mtl" read from /x/obj and written for
  // /x/out becomes /x/obj/a.mtl, then "../obj/a.mtl".
  const std::string moved = (baseFolder / path).lexically_normal().lexically_relative(outFolder).string();
  // The relative form is empty when none exists, for example between two drives; the name is then
  // kept as it was.
  if (moved.empty() || moved.find_first_of(" \t\v\f\r#") != std::string::npos) return std::string(name);
  return moved;
}

// The names of one line each made anew, the blanks between them kept.
std::string namesFrom(std::string_view names, const std::filesystem::path& baseFolder,
                      const std::filesystem::path& outFolder) {
  std::string out;
  std::size_t at = 0;
  while (at < names.size()) {
    const std::size_t start = at;
    while (at < names.size() && isBlank(names[at])) ++at;
    out.append(names.substr(start, at - start));
    const std::size_t tokenStart = at;
    while (at < names.size() && !isBlank(names[at])) ++at;
    out += nameFrom(names.substr(tokenStart, at - tokenStart), baseFolder, outFolder);
  }
  return out;
}

}  // namespace

std::vector<TextReplacement> mtllibReplacements(const ObjMesh& base, const std::filesystem::path& baseFolder,
                                                const std::filesystem::path& outFolder) {
  std::vector<TextReplacement> replacements;
  // With equal folders every relative name already resolves to the same file.
  if (baseFolder == outFolder) return replacements;
  const std::string_view text = base.text.view();
  for (const VertexLineSpan& span : base.mtllibSpans) {
    const std::string_view names = text.substr(span.begin, span.end - span.begin);
    std::string made = namesFrom(names, baseFolder, outFolder);
    // Lines whose names come out identical yield no replacement.
    if (made != names) replacements.push_back({span, std::move(made)});
  }
  return replacements;
}

}  // namespace quil::io
