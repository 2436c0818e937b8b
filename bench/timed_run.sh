# Sourced by the bench scripts: a run is timed with GNU time, and a run whose command fails
# shows "failed" with its exit code, never a time.
# timed_run FILE FORMAT COMMAND...: runs COMMAND (its output goes where the caller sends it)
# under /usr/bin/time, which writes FORMAT's fields as the last line of FILE; returns
# COMMAND's exit code.
timed_run() {
  local file=$1 format=$2
  shift 2
  rm -f "$file"
  /usr/bin/time -o "$file" -f "$format" "$@"
}
# print_failed LABEL CODE [WIDTH]: the line of a failed run, the label padded to WIDTH (34).
print_failed() { printf "  %-${3:-34}s failed (exit %s)\n" "$1" "$2"; }
