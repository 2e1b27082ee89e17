# bash completion for mojikit-font: subcommands, their options and files.

_mojikit_font() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local IFS=$'\n'
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W $'info\nshow\nrender\nimport\nexport\npreview\ndiff\nimport-glyphs\ncopy\ninstall\nuninstall\nspecimen\n--help\n--version' \
      -- "$cur"))
    return
  fi
  local options
  case ${COMP_WORDS[1]} in
    info) options=$'--help' ;;
    diff) options=$'--help\n--png\n--scale' ;;
    show) options=$'--help\n--blocks\n--text\n--vertical' ;;
    render) options=$'--help\n--output\n--glyphs\n--scale' ;;
    import) options=$'--help\n--output\n--size\n--layout\n--name\n--face\n--baseline-shift' ;;
    export) options=$'--help\n--output\n--format\n--glyphs\n--encoding\n--no-strike\n--family\n--style\n--version\n--copyright\n--license\n--license-url\n--vendor' ;;
    preview) options=$'--help\n--output\n--vertical\n--scale' ;;
    import-glyphs) options=$'--help\n--threshold' ;;
    copy) options=$'--help\n--glyphs\n--to' ;;
    install | uninstall) options=$'--help\n--system' ;;
    specimen) options=$'--help\n--output' ;;
    *) return ;;
  esac
  case $prev in
    --layout) COMPREPLY=($(compgen -W $'full\ncompact' -- "$cur")); return ;;
    --encoding) COMPREPLY=($(compgen -W $'jisx0208\njis\nunicode' -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W $'bdf\notb\npcf\nttf\nwoff2\npng\npbm' -- "$cur")); return ;;
    --size) COMPREPLY=($(compgen -W $'8\n16\n24\n32\n40\n48\n56\n64\n72\n80' -- "$cur")); return ;;
    --scale | --glyphs | --name | --text | --face | --baseline-shift | --threshold | --to | --family | \
      --style | --version | --copyright | --license | --license-url | --vendor) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
  return 0
}
complete -F _mojikit_font mojikit-font
