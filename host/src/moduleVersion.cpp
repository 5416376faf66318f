#include "host/src/moduleVersion.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quilhost_detail {

namespace {
template <class T>
bool readAt(const std::vector<char>& file, size_t offset, T& out) {
  // Comparing with the bytes left after offset avoids the sum offset + sizeof(T), which could wrap
  // for a huge offset.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, file.data() + offset, sizeof(T));
  return true;
}
}  // namespace

bool readModuleApiVersion(const std::string& path, std::string& version, std::string& error) {
  // A device or a pipe may never end (/dev/zero): only a regular file is read.
  std::error_code why;
  if (!std::filesystem::is_regular_file(path, why)) {
    error = "not a module file (not a regular file): " + path;
    return false;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open module " + path;
    return false;
  }
  // Read in one piece: a character at a time costs every process that loads a module milliseconds.
  std::vector<char> file(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  if (!in.read(file.data(), static_cast<std::streamsize>(file.size()))) file.resize(static_cast<size_t>(in.gcount()));
  Elf64_Ehdr eh;
  if (!readAt(file, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_shentsize != sizeof(Elf64_Shdr)) {
    error = "not a 64-bit ELF module: " + path;
    return false;
  }
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  for (size_t i = 0; i < sections.size(); ++i) {
    if (!readAt(file, eh.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) {
      error = "damaged module: " + path;
      return false;
    }
  }
  for (const Elf64_Shdr& symtab : sections) {
    if (symtab.sh_type != SHT_DYNSYM || symtab.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strtab = sections[symtab.sh_link];
    // The table's size comes from the file: walk no further than the file holds.
    if (symtab.sh_offset > file.size() || symtab.sh_size > file.size() - symtab.sh_offset) continue;
    for (size_t off = 0; off + sizeof(Elf64_Sym) <= symtab.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      if (!readAt(file, symtab.sh_offset + off, sym) || sym.st_shndx == SHN_UNDEF || sym.st_shndx >= sections.size()) {
        continue;
      }
      // Offsets come from the file: every sum is checked before it is used.
      const char name[] = "MApiVersion";
      if (strtab.sh_offset > file.size() || sym.st_name > file.size() - strtab.sh_offset ||
          file.size() - strtab.sh_offset - sym.st_name < sizeof name) {
        continue;
      }
      const size_t nameAt = strtab.sh_offset + sym.st_name;
      if (std::memcmp(file.data() + nameAt, name, sizeof name) != 0) continue;
      const Elf64_Shdr& holder = sections[sym.st_shndx];
      if (holder.sh_type == SHT_NOBITS || sym.st_value < holder.sh_addr) break;
      const uint64_t within = sym.st_value - holder.sh_addr;
      if (holder.sh_offset > file.size() || within > file.size() - holder.sh_offset) break;
      const size_t at = holder.sh_offset + within;
      if (sym.st_size < 1 || file.size() - at < sym.st_size) break;
      version.assign(file.data() + at, strnlen(file.data() + at, sym.st_size));
      return true;
    }
  }
  error = "not a plug-in module (no MApiVersion): " + path;
  return false;
}

}  // namespace quilhost_detail
