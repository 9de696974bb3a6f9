# The page scripts of the bridge and the built-in services, compiled in as
# text; page_scripts.cpp renders their constants and puts them in order.
foreach(script presence transport serialize_payload metadata freeze_prototype pattern
               internal_ipc core event_dispatch path_constants event_internals)
  nuvri_embed(nuvri_web SYMBOL ${script}_js INPUT ${PROJECT_SOURCE_DIR}/web/scripts/${script}.js)
endforeach()
target_sources(nuvri_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/scripts/page_scripts.cpp)
