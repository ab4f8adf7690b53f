# Sourced by the scripts: build folder and ccache settings that let a fresh clone in
# another folder reuse the cache.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc 2>/dev/null || echo 4)
# About a gigabyte per compile job: fewer jobs on a machine short of memory.
mem_gb=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 8)
if [ "$mem_gb" -ge 2 ] && [ "$jobs" -gt "$mem_gb" ]; then jobs=$mem_gb; fi
# PEMTAR_JOBS, when set to a positive number, overrides the count (several builds sharing a machine).
if [[ "${PEMTAR_JOBS:-}" =~ ^[1-9][0-9]*$ ]]; then jobs=$PEMTAR_JOBS; fi
