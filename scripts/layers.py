"""The allowed edges between the project's libraries, read by scripts/check-layers.

LAYERS maps each library (and each program) to the libraries directly below it
that it may use. A library may use everything reachable from its entry (the
libraries to its left in its own chain), its own files, and ALWAYS. Its CMake
DEPS and the #include lines of its files must stay inside that set. Every
library of velkor/, tolmar/, common/ and platform/ needs an entry here; a new
directory gets its entry in the same change.

Libraries under emulator/ follow GROUP_RULES instead: they may use one another,
common and platform, and nothing of the programs.

ALLOWED_SEAM_CALLS lists the places above the seam that still make a kernel
call themselves, each with its reason. Keep it empty when you can.
"""

# Usable by every library of the programs.
ALWAYS = ["common", "platform"]

_COMMANDS = ["tavor_command_bmic", "tavor_command_ata", "tavor_command_nvme",
             "tavor_command_dictionary", "tavor_command_iterators", "tavor_command_rozuz",
             "tavor_command_undo"]
_STORAGE_OPERATIONS = ["tavor_storage_operations_discover", "tavor_storage_operations_associate",
                       "tavor_storage_operations_read", "tavor_storage_operations_write"]
_CONFIG_EDITORS = ["tavor_config_arrays", "tavor_config_logicaldrives", "tavor_config_settings",
                   "tavor_config_ports"]
# The top of each Tavor module: what its users above the library see.
_TAVOR_MODULES = ["tavor_storage_operations_registration", "tavor_config_registration",
                  "tavor_flash_registration", "tavor_diagnostic_registration"]

LAYERS = {
    # build-time helpers
    "common": [],
    "platform": ["common"],

    # Tavor, the second line's device-management library (velkor/tavor)
    "tavor_common": [],
    "tavor_core": ["tavor_common"],
    "tavor_sys": ["tavor_core"],
    "tavor_command_identify": ["tavor_sys"],
    # The per-adapter memory of BMIC and SCSI answers, below every command.
    "tavor_command_cache": ["tavor_sys"],
    "tavor_command_scsi": ["tavor_command_identify", "tavor_command_cache"],
    # BMIC, ATA and NVMe commands travel inside SCSI pass-through requests.
    "tavor_command_bmic": ["tavor_command_scsi"],
    "tavor_command_ata": ["tavor_command_scsi"],
    "tavor_command_nvme": ["tavor_command_scsi"],
    "tavor_command_dictionary": ["tavor_command_identify"],
    # The device iterators list handles through the cache and the identity table.
    "tavor_command_iterators": ["tavor_command_scsi"],
    # The drive-flash request and the undo manager stand beside the commands.
    "tavor_command_rozuz": ["tavor_sys"],
    "tavor_command_undo": ["tavor_sys"],
    "tavor_storage_schema": _COMMANDS,
    "tavor_storage_operations_discover": ["tavor_storage_schema"],
    "tavor_storage_operations_associate": ["tavor_storage_schema"],
    "tavor_storage_operations_read": ["tavor_storage_schema", "tavor_storage_operations_discover"],
    "tavor_storage_operations_write": ["tavor_storage_schema"],
    "tavor_storage_operations_registration": _STORAGE_OPERATIONS,
    # controller-status filter and transfer size, below config
    "tavor_flash": _STORAGE_OPERATIONS,
    "tavor_config_encryption": ["tavor_flash"],
    "tavor_config_filters": ["tavor_config_encryption"],
    "tavor_config_capacity": ["tavor_config_filters"],
    "tavor_config_create": ["tavor_config_capacity"],
    "tavor_config_arrays": ["tavor_config_create"],
    "tavor_config_logicaldrives": ["tavor_config_create"],
    "tavor_config_settings": ["tavor_config_create"],
    "tavor_config_ports": ["tavor_config_create"],
    "tavor_config_composite": _CONFIG_EDITORS,
    "tavor_config_encryption_operations": _CONFIG_EDITORS,
    "tavor_config_registration": ["tavor_config_composite", "tavor_config_encryption_operations"],
    "tavor_flash_operations": ["tavor_config_settings"],
    "tavor_flash_registration": ["tavor_flash_operations"],
    "tavor_diagnostic_dump": _STORAGE_OPERATIONS,
    "tavor_diagnostic_dumpers": ["tavor_diagnostic_dump"],
    "tavor_diagnostic_operations": ["tavor_diagnostic_dumpers"],
    "tavor_diagnostic_registration": ["tavor_diagnostic_operations"],

    # velkor
    "velkor_support": ["tavor_command_identify", "tavor_command_scsi"] + _COMMANDS,
    "velkor_model": ["velkor_support", "tavor_core"],
    # The first family's interface uses the support layer only.
    "velkor_fsa_transport": ["velkor_support"],
    "velkor_fsa_containers": ["velkor_fsa_transport"],
    "velkor_fsa_devices": ["velkor_fsa_transport", "velkor_fsa_containers"],
    "velkor_fsa_adapter": ["velkor_fsa_containers", "velkor_fsa_devices"],
    # The shared frame knows neither line; each line's side knows only its own.
    "velkor_backend": ["velkor_model"],
    "velkor_backend_fsa": ["velkor_backend", "velkor_fsa_adapter"],
    "velkor_backend_tavor": ["velkor_backend"] + _TAVOR_MODULES,
    "velkor_backend_system": ["velkor_backend_fsa", "velkor_backend_tavor"],
    "velkor_report": ["velkor_model"] + _TAVOR_MODULES,
    "velkor_raidlib": ["velkor_backend_system", "velkor_report"],
    "velkor_cli_base": ["velkor_raidlib"],
    "velkor_cli_display": ["velkor_cli_base"],
    "velkor_cli_messages": ["velkor_cli_display"],
    "velkor_cli_commands": ["velkor_cli_messages"],
    "velkor_cli": ["velkor_cli_commands"],
    # The program links its top library and the emulated machine (whose one
    # joint with the program is platform::selectOsFromEnvironment).
    "velkor": ["velkor_cli", "emulator"],

    # tolmar
    "tolmar_infra": [],
    "tolmar_controllers": ["tolmar_infra"],
    "tolmar_dravlib": ["tolmar_infra"],
    "tolmar_model": ["tolmar_controllers"],
    "tolmar_cli": ["tolmar_model"],
    "tolmar_grammar": ["tolmar_cli"],
    "tolmar_processors_itutils": ["tolmar_controllers"],
    "tolmar_processors_image": ["tolmar_grammar"],
    "tolmar_processors_battery": ["tolmar_cli"],
    "tolmar_processors_enclosure": ["tolmar_cli"],
    "tolmar_processors_config": ["tolmar_grammar"],
    "tolmar_processors_ctrlshow": ["tolmar_grammar", "tolmar_processors_itutils",
                                   "tolmar_processors_battery", "tolmar_processors_enclosure",
                                   "tolmar_processors_config"],
    "tolmar_processors_system": ["tolmar_processors_ctrlshow", "tolmar_processors_image"],
    "tolmar_processors": ["tolmar_processors_system"],
    "tolmar": ["tolmar_processors", "tolmar_dravlib", "emulator"],
}

# Libraries whose directory lies under one of these may use each other and
# the listed libraries, and nothing else of the project.
GROUP_RULES = {
    "emulator": ["common", "platform"],
}

# Directories whose libraries must all appear in LAYERS.
TABLE_DIRS = ["common", "platform", "velkor", "tolmar"]

# Directories whose code may not call the kernel itself (everything there goes
# through platform::Os).
SEAM_DIRS = ["common", "velkor", "tolmar"]

# Free calls that reach the kernel or the file system around the seam. Member
# calls (os.open(...), file->stat()) and qualified ones (platform::Os::open)
# are not these; std:: and :: are.
BANNED_CALLS = [
    "open", "open64", "openat", "creat", "ioctl", "fcntl", "mmap", "munmap",
    "opendir", "fdopendir", "readdir", "closedir", "scandir",
    "fopen", "freopen", "fdopen", "popen", "tmpfile", "mkstemp",
    "stat", "lstat", "fstat", "statx", "statfs", "faccessat", "realpath",
    "readlink", "mknod", "mkdir", "rmdir", "chmod", "chown", "ftruncate", "flock", "lockf",
    "fsync", "geteuid", "getuid", "getegid", "getgid", "uname", "gethostname", "sysinfo",
    "dlopen", "system", "fork", "execv", "execve", "execvp",
    "usleep", "nanosleep", "clock_gettime", "gettimeofday",
]

# System calls whose names are common member names (a list's unlink, a
# record's read): banned when written ::name( or std::name(, and unqualified
# in a file that includes one of GENERIC_CALL_HEADERS.
BANNED_GENERIC_CALLS = [
    "read", "write", "close", "pread", "pwrite", "lseek", "unlink", "rename", "access",
    "truncate", "sleep",
]
GENERIC_CALL_HEADERS = ["unistd.h", "fcntl.h", "sys/stat.h", "sys/ioctl.h", "dirent.h"]

# Names that are banned wherever they appear (types and namespaces).
BANNED_NAMES = [
    "std::ifstream", "std::ofstream", "std::fstream", "std::filebuf", "std::filesystem",
    "std::this_thread::sleep_for", "std::this_thread::sleep_until",
]

# (file, name, reason): a banned call that stays for now.
ALLOWED_SEAM_CALLS = [
]
