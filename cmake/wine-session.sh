# Sourced by wine-prefix and wine-run: ending a Wine session of "$prefix".

# The Wine processes of this prefix: the server and the emulated Windows
# programs (never the scripts that run them, whose environment names the
# prefix too).
prefix_processes() {
  local environ pid exe
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}; pid=${pid%/environ}
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case $exe in
      /usr/lib/wine/* | */qemu-i386*) ;;
      *) continue ;;
    esac
    tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "WINEPREFIX=$prefix" && echo "$pid"
  done
}

# Ends every Wine process of the prefix (the server, and Wine's helpers, which
# can outlive a server that died under emulation) and waits until they are
# gone: a program started while the old server is still on its way out
# connects to it and loses it ("wineserver crashed", "Bad file descriptor").
end_session() {
  wineserver -k 2>/dev/null
  local left
  for _ in $(seq 1 100); do
    left=$(prefix_processes)
    [ -z "$left" ] && return 0
    kill -KILL $left 2>/dev/null
    sleep 0.1
  done
  echo "wine-run: Wine processes of $prefix would not end: $left" >&2
}
