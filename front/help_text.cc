#include "front/help_text.h"

namespace morlent {

const std::string_view kHelpText =
    "Usage: morlent [--explain] [--codepage=N] [--] TABLE SORTORDER LABEL\n"
    "               [OUTPUTFILE]\n"
    "       morlent --help | -h" MORLENT_HELP_SWITCHES
    " | --version\n"
    "\n"
    "Find which index file of a table was built under LABEL for SORTORDER.\n"
    "\n"
    "TABLE is the table's path, \".db\" optional. Its index files are the files\n"
    "beside it whose extension is \".X\", a character above \"F\" and one more\n"
    "(such as .XG1); their header blocks are checked in directory order.\n"
    "SORTORDER and LABEL are compared without regard to ASCII letter case;\n"
    "a label read from a header holds at most 25 characters.\n"
    "\n"
    "Each argument is one item, blanks and double quotes and all: quote a path\n"
    "or a label that holds blanks as your shell wants it. A line typed as DOS\n"
    "read it, passed whole as one argument, or whose label begins with its\n"
    "double quote, is read as DOS read it: TABLE and SORTORDER are its first\n"
    "two words, LABEL lies between its first two double quotes, OUTPUTFILE is\n"
    "what follows. Double quotes around OUTPUTFILE are dropped.\n"
    "\n"
    "Options come first; \"--\" ends them (write a TABLE that begins with \"-\"\n"
    "as ./-name or after --). After LABEL, --explain and --codepage=N are\n"
    "options too. An unknown option is refused and nothing is done.\n"
    "\n"
    "OUTPUTFILE is created or emptied and receives one line: the extension of\n"
    "the first matching index file, or \".X00\" when none matches, then CR LF.\n"
    "Without it, the line goes to standard output.\n"
    "\n"
    "--explain     also tell, on standard error, what became of each file listed\n"
    "--codepage=N  compare in code page N, the one the table was written in:\n"
    "              DOS 437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862,\n"
    "              863, 864, 865, 866, 869, or Windows 874, 932, 936, 949,\n"
    "              950, 1250 to 1258. A letter N lacks matches nothing.\n"
    "              Without the option: " MORLENT_DEFAULT_CODE_PAGE
    ".\n"
    "\n"
    "Exit status: 0 when the line was written, matched or not; 255 on Ctrl-C;\n"
    "125 for a command line that names no lookup (too few items, a label's\n"
    "quote not closed, no table name: the usage line goes to standard error),\n"
    "or an unknown option or code page; 5 when OUTPUTFILE is one of the table's\n"
    "own files, which is never replaced; otherwise the code of the step that\n"
    "failed, or of an answer left unknown (a table folder that cannot be listed\n"
    "to its end, an index file that cannot be read), after a report such as\n"
    "\"Runtime error 003 at 0002:0002.\" (see " MORLENT_MANUAL ").\n";

std::string VersionText() { return "morlent " MORLENT_VERSION "\n"; }

}  // namespace morlent
