# The Linux back end's files that belong to the start-up layer, which owns every subsystem;
# the folder's other files are the system wrappers at the bottom, beside the core.
set(linux_platform_files platformdata platformdisplay events display present kestrelexec)
