# Keeps the build trees small. Every test executable links most of the game,
# so two trees (normal and sanitized) of some forty executables each ran to
# eighteen gigabytes and could fill the disk of a shared build machine.
#  - Debug sections are written compressed (zlib); gdb, addr2line and the
#    sanitizers' symbolizer read them as before.
#  - Relative relocations are packed (DT_RELR). The sanitizers' per-check
#    data otherwise carries one 24-byte relocation per pointer.
# Each flag is used only where the toolchain takes it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# The driver hands -gz on to the assembler and the linker: objects and
# executables alike.
check_cxx_compiler_flag(-gz=zlib BRINEVALE_HAS_GZ)
if(BRINEVALE_HAS_GZ)
  add_compile_options(-gz=zlib)
  add_link_options(-gz=zlib)
endif()
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" BRINEVALE_HAS_RELR)
if(BRINEVALE_HAS_RELR)
  add_link_options("LINKER:-z,pack-relative-relocs")
endif()
