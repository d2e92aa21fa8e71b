/* oldnames.lib, which cl names in every object: the POSIX names of the C
 * library, of which the guide's examples use none. */
typedef int OldNamesIsEmpty;
